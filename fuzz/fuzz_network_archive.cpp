// A network archive file as another version, a damaged disk or another program may have
// left it in .networkNode.
#include "lan/CNetworkNode.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const NetworkNodePtr network = CNetworkNode::initWithCoder(bytes);
    if (!network)
        return 0;
    network->description();
    for (const DeviceNodePtr &node : network->nodeArr)
        network->replaceOrAddNode(std::make_shared<CNetDeviceNode>(*node));
    // What is read back from a written record is what was written.
    const QByteArray written = network->encodeWithCoder();
    const NetworkNodePtr again = CNetworkNode::initWithCoder(written);
    if (!again || again->encodeWithCoder() != written)
        std::abort();
    return 0;
}

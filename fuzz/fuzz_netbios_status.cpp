// A reply to a NetBIOS node status request, as a device (or anything answering from its
// address) sent it. The corpus answers the request of identifier 0x4f53.
#include "lan/CNetbiosProbe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray reply(reinterpret_cast<const char *>(data), qsizetype(size));
    CNetbiosProbe::namesInReply(reply, 0x4f53);
    return 0;
}

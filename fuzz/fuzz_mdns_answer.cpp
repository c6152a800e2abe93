// A reply to the questions asked of a device's multicast DNS responder, as the device (or
// anything answering from its address) sent it: the name of the device's address and the
// service types it announces. The corpus answers the questions of identifier 0x4f53
// about 198.18.7.243.
#include "lan/CDeviceNames.h"
#include "lan/CMdnsProbe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    constexpr quint16 kId = 0x4f53;
    const QByteArray reply(reinterpret_cast<const char *>(data), qsizetype(size));
    CDeviceNames names;
    names.mdnsName = CMdnsProbe::nameInReply(reply, CMdnsProbe::nameQuery(kId, QStringLiteral("198.18.7.243")));
    names.mdnsServices = CMdnsProbe::servicesInReply(reply, CMdnsProbe::servicesQuery(kId));
    names.shownValues(false);
    return 0;
}

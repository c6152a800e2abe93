// An SSDP answer datagram: its LOCATION, and whether it may be fetched from the device
// that sent it.
#include "lan/CUpnpProbe.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray answer(reinterpret_cast<const char *>(data), qsizetype(size));
    const QUrl location = CUpnpProbe::locationInReply(answer);
    if (location.isValid() && (location.isRelative() || location.host().isEmpty()))
        std::abort();   // only an absolute URL with a host is a location
    const QHostAddress device(QStringLiteral("192.168.1.20"));
    if (CUpnpProbe::isFetchable(location, device)
        && (location.scheme() != u"http" || QHostAddress(location.host()) != device))
        std::abort();   // nothing but plain HTTP on the device itself is fetched
    return 0;
}

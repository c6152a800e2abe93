#include "CNeighbourTable.h"

#include "CNetlinkSocket.h"
#include "CNetworkHelper.h"

#include <arpa/inet.h>
#include <cstring>
#include <linux/neighbour.h>
#include <linux/rtnetlink.h>

QString CNeighbourTable::hardwareAddressWithIPAddress(const QString &ipv4Address)
{
    in_addr wanted {};
    if (::inet_pton(AF_INET, ipv4Address.toLatin1().constData(), &wanted) != 1)
        return QString();
    const QByteArray wantedBytes(reinterpret_cast<const char *>(&wanted), sizeof wanted);

    ndmsg filter {};
    filter.ndm_family = AF_INET;
    const CNetlinkRequest request(RTM_GETNEIGH, NLM_F_DUMP, QByteArray(reinterpret_cast<const char *>(&filter), sizeof filter));
    // An entry still being resolved, or one that failed, has no usable address.
    constexpr int kUnusable = NUD_INCOMPLETE | NUD_FAILED;
    QString found;
    CNetlinkSocket(NETLINK_ROUTE).exchange(request, [&](const nlmsghdr &message) {
        if (!found.isEmpty() || message.nlmsg_type != RTM_NEWNEIGH || message.nlmsg_len < NLMSG_LENGTH(sizeof(ndmsg)))
            return;
        ndmsg neighbour;
        std::memcpy(&neighbour, NLMSG_DATA(&message), sizeof neighbour);
        if (neighbour.ndm_family != AF_INET || neighbour.ndm_state == NUD_NONE || (neighbour.ndm_state & kUnusable))
            return;
        const CNetlinkAttributes attributes = CNetlinkSocket::attributes(message, sizeof neighbour);
        const QByteArray link = attributes.value(NDA_LLADDR);
        if (attributes.value(NDA_DST) == wantedBytes && link.size() == 6)
            found = CNetworkHelper::hardwareAddressString(reinterpret_cast<const uchar *>(link.constData()));
    });
    return found;
}

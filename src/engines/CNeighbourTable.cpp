#include "CNeighbourTable.h"

#include "CNetlinkSocket.h"
#include "CNetworkHelper.h"

#include <arpa/inet.h>
#include <cstring>
#include <linux/neighbour.h>
#include <linux/rtnetlink.h>

CNeighbourTable CNeighbourTable::read()
{
    CNeighbourTable table;
    const ndmsg everyFamily {};
    const CNetlinkRequest request(RTM_GETNEIGH, NLM_F_DUMP, everyFamily);
    // An entry still being resolved, or one that failed, has no usable address.
    constexpr int kUnusable = NUD_INCOMPLETE | NUD_FAILED;
    CNetlinkSocket(NETLINK_ROUTE).exchange(request, [&table](const nlmsghdr &message) {
        if (message.nlmsg_type != RTM_NEWNEIGH || message.nlmsg_len < NLMSG_LENGTH(sizeof(ndmsg)))
            return;
        ndmsg neighbour;
        std::memcpy(&neighbour, NLMSG_DATA(&message), sizeof neighbour);
        const int family = neighbour.ndm_family;
        if ((family != AF_INET && family != AF_INET6) || neighbour.ndm_state == NUD_NONE
            || (neighbour.ndm_state & kUnusable))
            return;
        const CNetlinkAttributes attributes = CNetlinkSocket::attributes(message, sizeof neighbour);
        const QByteArray destination = attributes.value(NDA_DST);
        const QByteArray link = attributes.value(NDA_LLADDR);
        const qsizetype addressSize = family == AF_INET ? sizeof(in_addr) : sizeof(in6_addr);
        if (destination.size() != addressSize || link.size() != 6)
            return;
        char text[INET6_ADDRSTRLEN] = {};
        ::inet_ntop(family, destination.constData(), text, sizeof text);
        table.m_entries.append({family == AF_INET6, QString::fromLatin1(text),
                                CNetworkHelper::hardwareAddressString(reinterpret_cast<const uchar *>(link.constData()))});
    });
    return table;
}

QString CNeighbourTable::hardwareAddressOf(const QString &ipv4Address) const
{
    in_addr wanted {};
    if (::inet_pton(AF_INET, ipv4Address.toLatin1().constData(), &wanted) != 1)
        return QString();
    // Compared in the form the table's texts have.
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &wanted, text, sizeof text);
    const QString canonical = QString::fromLatin1(text);
    for (const Entry &entry : m_entries) {
        if (!entry.isIPv6 && entry.address == canonical)
            return entry.hardwareAddress;
    }
    return QString();
}

QStringList CNeighbourTable::ipv6AddressesOf(const QString &hardwareAddress) const
{
    QStringList addresses;
    for (const Entry &entry : m_entries) {
        if (entry.isIPv6 && entry.hardwareAddress.compare(hardwareAddress, Qt::CaseInsensitive) == 0)
            addresses.append(entry.address);
    }
    return addresses;
}

QString CNeighbourTable::hardwareAddressWithIPAddress(const QString &ipv4Address)
{
    return read().hardwareAddressOf(ipv4Address);
}

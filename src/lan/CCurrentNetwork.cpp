#include "CCurrentNetwork.h"

#include "CLanTestGuard.h"
#include "CNetworkNode.h"
#include "engines/CCustomRouter.h"
#include "engines/CNeighbourTable.h"
#include "engines/CNetlinkSocket.h"
#include "engines/CNetworkHelper.h"
#include "platform/CUserDefaults.h"

#include <QFileInfo>
#include <QThread>
#include <arpa/inet.h>
#include <cstring>
#include <functional>
#include <linux/genetlink.h>
#include <linux/netlink.h>
#include <linux/nl80211.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kNeighbourWaits = 20;        // the gateway's entry is awaited 20 × 50 ms
constexpr int kNeighbourWaitMs = 50;

bool isIPv4Address(const QString &text)
{
    in_addr address {};
    return ::inet_pton(AF_INET, text.toLatin1().constData(), &address) == 1;
}

// The nl80211 family's number, asked of the generic netlink controller; -1 when the
// kernel has no nl80211.
int nl80211Family(CNetlinkSocket &socket)
{
    genlmsghdr header {};
    header.cmd = CTRL_CMD_GETFAMILY;
    header.version = 1;
    CNetlinkRequest request(GENL_ID_CTRL, 0, header);
    request.addAttribute(CTRL_ATTR_FAMILY_NAME, NL80211_GENL_NAME, int(sizeof NL80211_GENL_NAME));
    int family = -1;
    socket.exchange(request, [&family](const nlmsghdr &message) {
        const QByteArray id = CNetlinkSocket::attributes(message, GENL_HDRLEN).value(CTRL_ATTR_FAMILY_ID);
        uint16_t value = 0;
        if (id.size() >= qsizetype(sizeof value)) {
            std::memcpy(&value, id.constData(), sizeof value);
            family = value;
        }
    });
    return family;
}

// One nl80211 request about an interface; handle gets each answer's attributes. False
// when nl80211 is not there or the request failed.
bool nl80211Request(uint8_t command, uint16_t flags, uint32_t interfaceIndex,
                    const std::function<void(const CNetlinkAttributes &)> &handle)
{
    CNetlinkSocket socket(NETLINK_GENERIC);
    const int family = nl80211Family(socket);
    if (family < 0)
        return false;
    genlmsghdr header {};
    header.cmd = command;
    CNetlinkRequest request(uint16_t(family), flags, header);
    request.addAttribute(NL80211_ATTR_IFINDEX, &interfaceIndex, int(sizeof interfaceIndex));
    return socket.exchange(request, [&](const nlmsghdr &message) {
        if (message.nlmsg_type == family)
            handle(CNetlinkSocket::attributes(message, GENL_HDRLEN));
    });
}

// One empty datagram to the gateway makes the kernel resolve its hardware address.
void nudgeNeighbour(const QString &gateway)
{
    // The one packet of the query: a test never sends it onto the machine's network.
    if (CLanTestGuard::refuses())
        return;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(9);   // discard
    ::inet_pton(AF_INET, gateway.toLatin1().constData(), &address.sin_addr);
    ::sendto(fd, "", 0, 0, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::close(fd);
}

// The first default route, or the first on the forced interface when one is set.
std::optional<CCustomRouter> defaultRoute(const QString &forcedInterface)
{
    std::optional<CCustomRouter> first;
    const unsigned forcedIndex = forcedInterface.isEmpty() ? 0 : ::if_nametoindex(forcedInterface.toLocal8Bit().constData());
    for (const CCustomRouter &route : CCustomRouter::getRoutes()) {
        if (!route.isDefaultRoute())
            continue;
        if (forcedIndex == 0 || route.m_rtm.rtm_index == forcedIndex)
            return route;
        if (!first)
            first = route;
    }
    return forcedInterface.isEmpty() ? first : std::nullopt;
}

QString interfaceNameOf(unsigned index)
{
    char name[IF_NAMESIZE] = {};
    return index != 0 && ::if_indextoname(index, name) ? QString::fromLocal8Bit(name) : QString();
}

} // namespace

std::optional<CCurrentNetworkAnswer> CCurrentNetwork::wirelessAnswer(const QString &interfaceName)
{
    const unsigned index = ::if_nametoindex(interfaceName.toLocal8Bit().constData());
    CCurrentNetworkAnswer answer;
    nl80211Request(NL80211_CMD_GET_INTERFACE, 0, index, [&answer](const CNetlinkAttributes &attributes) {
        if (attributes.contains(NL80211_ATTR_SSID))
            answer.ssid = QString::fromUtf8(attributes.value(NL80211_ATTR_SSID));
    });
    // On a station interface the one station listed is the access point.
    nl80211Request(NL80211_CMD_GET_STATION, NLM_F_DUMP, index, [&answer](const CNetlinkAttributes &attributes) {
        const QByteArray mac = attributes.value(NL80211_ATTR_MAC);
        if (answer.bssid.isEmpty() && mac.size() == 6)
            answer.bssid = CNetworkHelper::hardwareAddressString(reinterpret_cast<const uchar *>(mac.constData()));
    });
    if (answer.bssid.isEmpty())
        return std::nullopt;
    answer.netType = CNetworkNode::NetworkTypeWireless;
    return answer;
}

QString CCurrentNetwork::gatewayHardwareAddress(const QString &gateway)
{
    QString hardwareAddress = CNeighbourTable::hardwareAddressWithIPAddress(gateway);
    if (!hardwareAddress.isEmpty() || CLanTestGuard::refuses())
        return hardwareAddress;
    nudgeNeighbour(gateway);
    for (int wait = 0; wait < kNeighbourWaits && hardwareAddress.isEmpty(); ++wait) {
        QThread::msleep(kNeighbourWaitMs);
        hardwareAddress = CNeighbourTable::hardwareAddressWithIPAddress(gateway);
    }
    return hardwareAddress;
}

std::optional<CCurrentNetworkAnswer> CCurrentNetwork::query()
{
    const QString forced = CUserDefaults::value(QLatin1String(kInterfaceSetting)).toString().trimmed();
    const std::optional<CCustomRouter> route = defaultRoute(forced);
    const QString interfaceName = forced.isEmpty() && route ? interfaceNameOf(route->m_rtm.rtm_index) : forced;
    if (interfaceName.isEmpty())
        return std::nullopt;
    const QString localAddress = CNetworkHelper::localIPAddressWithVersionNumber(4, interfaceName);
    if (localAddress.isEmpty())
        return std::nullopt;
    const QString gateway = route ? route->getGateway() : QString();

    std::optional<CCurrentNetworkAnswer> answer;
    if (QFileInfo::exists(QStringLiteral("/sys/class/net/%1/wireless").arg(interfaceName))) {
        answer = wirelessAnswer(interfaceName);
    } else if (isIPv4Address(gateway)) {
        // A wired LAN has no BSSID: its gateway's hardware address identifies it.
        const QString gatewayAddress = gatewayHardwareAddress(gateway);
        if (!gatewayAddress.isEmpty())
            answer = CCurrentNetworkAnswer {interfaceName, gatewayAddress, CNetworkNode::NetworkTypeWired};
    }
    if (!answer)
        return std::nullopt;
    answer->interfaceName = interfaceName;
    answer->localAddress = localAddress;
    answer->hardwareAddress = CNetworkHelper::getLocalMacAddressWithInterface(interfaceName);
    answer->routerAddress = gateway;
    return answer;
}

#include "CCurrentNetwork.h"

#include "CLanTestGuard.h"
#include "CNetworkNode.h"
#include "engines/CCustomRouter.h"
#include "engines/CNeighbourTable.h"
#include "engines/CNetworkHelper.h"
#include "platform/CUserDefaults.h"

#include <QFileInfo>
#include <QThread>
#include <arpa/inet.h>
#include <functional>
#include <linux/nl80211.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netlink/genl/ctrl.h>
#include <netlink/genl/genl.h>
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

// One nl80211 request about an interface; handle gets each answer message's attributes.
// False when nl80211 is not there or the request failed.
bool nl80211Request(uint8_t command, int flags, unsigned interfaceIndex,
                    const std::function<void(nlattr **attributes)> &handle)
{
    nl_sock *socket = ::nl_socket_alloc();
    if (!socket)
        return false;
    struct Exchange
    {
        const std::function<void(nlattr **)> *handle;
        int done = 0;   // 1 = finished, < 0 = the kernel's error
    } exchange {&handle};
    bool sent = false;
    const int family = ::genl_connect(socket) == 0 ? ::genl_ctrl_resolve(socket, "nl80211") : -1;
    nl_msg *message = family >= 0 ? ::nlmsg_alloc() : nullptr;
    if (message && ::genlmsg_put(message, NL_AUTO_PORT, NL_AUTO_SEQ, family, 0, flags, command, 0)
        && ::nla_put_u32(message, NL80211_ATTR_IFINDEX, interfaceIndex) == 0) {
        const auto valid = [](nl_msg *answer, void *context) {
            nlattr *attributes[NL80211_ATTR_MAX + 1] = {};
            if (::genlmsg_parse(::nlmsg_hdr(answer), 0, attributes, NL80211_ATTR_MAX, nullptr) == 0)
                (*static_cast<Exchange *>(context)->handle)(attributes);
            return int(NL_SKIP);
        };
        const auto finished = [](nl_msg *, void *context) {
            static_cast<Exchange *>(context)->done = 1;
            return int(NL_STOP);
        };
        const auto failed = [](sockaddr_nl *, nlmsgerr *error, void *context) {
            static_cast<Exchange *>(context)->done = error->error < 0 ? error->error : -1;
            return int(NL_STOP);
        };
        ::nl_socket_modify_cb(socket, NL_CB_VALID, NL_CB_CUSTOM, valid, &exchange);
        ::nl_socket_modify_cb(socket, NL_CB_FINISH, NL_CB_CUSTOM, finished, &exchange);
        ::nl_socket_modify_cb(socket, NL_CB_ACK, NL_CB_CUSTOM, finished, &exchange);
        ::nl_socket_modify_err_cb(socket, NL_CB_CUSTOM, failed, &exchange);
        sent = ::nl_send_auto(socket, message) >= 0;
        while (sent && exchange.done == 0) {
            if (::nl_recvmsgs_default(socket) < 0)
                break;
        }
    }
    if (message)
        ::nlmsg_free(message);
    ::nl_socket_free(socket);
    return sent && exchange.done == 1;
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
    nl80211Request(NL80211_CMD_GET_INTERFACE, 0, index, [&answer](nlattr **attributes) {
        if (nlattr *ssid = attributes[NL80211_ATTR_SSID])
            answer.ssid = QString::fromUtf8(static_cast<const char *>(::nla_data(ssid)), ::nla_len(ssid));
    });
    // On a station interface the one station listed is the access point.
    nl80211Request(NL80211_CMD_GET_STATION, NLM_F_DUMP, index, [&answer](nlattr **attributes) {
        nlattr *mac = attributes[NL80211_ATTR_MAC];
        if (answer.bssid.isEmpty() && mac && ::nla_len(mac) == 6)
            answer.bssid = CNetworkHelper::hardwareAddressString(static_cast<const uchar *>(::nla_data(mac)));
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

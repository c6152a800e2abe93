#include "CLanScanWrapper.h"

#include "CCurrentNetwork.h"
#include "CLanTestGuard.h"
#include "Common/Logging.h"
#include "engines/CNeighbourTable.h"
#include "engines/CNetworkHelper.h"
#include "engines/SimplePingHelper.h"
#include "platform/CUserDefaults.h"

#include <arpa/inet.h>
#include <cstring>
#include <QSysInfo>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

CLanScanWrapper::CLanScanWrapper()
    : macList(CVendorTable::load()), m_currentNetworkNode(std::make_shared<CNetworkNode>())
{
    // A coarse timer may stretch a short pace by a good part of itself.
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &CLanScanWrapper::pingAddress);
}

CLanScanWrapper *CLanScanWrapper::sharedLanScanAgent()
{
    // Lives until the process ends.
    static CLanScanWrapper *const engine = new CLanScanWrapper;
    return engine;
}

void CLanScanWrapper::updateCurrentNetwork()
{
    // A thread of its own, started from the caller's, so the query runs in the caller's
    // network namespace. The engine outlives it: it lives until the process ends.
    std::thread([this] {
        const std::optional<CCurrentNetworkAnswer> answer = CCurrentNetwork::query();
        QMetaObject::invokeMethod(this, [this, answer] { applyCurrentNetwork(answer); }, Qt::QueuedConnection);
    }).detach();
}

void CLanScanWrapper::applyCurrentNetwork(const std::optional<CCurrentNetworkAnswer> &answer)
{
    if (!answer) {
        m_currentNetworkNode = std::make_shared<CNetworkNode>();
        emit currentNetworkUpdated();
        return;
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    NetworkNodePtr record = m_currentNetworkNode;
    if (record->bSSID != answer->bssid || record->ssid != answer->ssid) {
        if (NetworkNodePtr saved = CNetworkNode::loadSavedFile(answer->bssid))
            record = saved;
        else if (record->bSSID != answer->bssid)
            record = std::make_shared<CNetworkNode>();
        if (!record->discoveredTime.isValid())
            record->discoveredTime = now;
        if (!record->ssid.isEmpty() && record->ssid != answer->ssid)
            record->changedTime = now;
        record->ssid = answer->ssid;
        record->bSSID = answer->bssid;
        record->netType = answer->netType;
        record->networkInterface = answer->interfaceName;
    }
    if (!answer->localAddress.isEmpty()) {
        if (!record->networkCurrentLocalIP.isEmpty() && record->networkCurrentLocalIP != answer->localAddress)
            record->changedTime = now;
        record->networkCurrentLocalIP = answer->localAddress;
        record->networkMACAddress = answer->hardwareAddress;
        if (!answer->routerAddress.isEmpty())
            record->networkRouterIP = answer->routerAddress;
    }
    m_currentNetworkNode = record;
    emit currentNetworkUpdated();
}

void CLanScanWrapper::scanNetworkWithDelegate(CLanScanDelegate *delegate)
{
    if (m_scanning)
        return;
    // The test guard ends the scan as if there were no local address.
    if (m_currentNetworkNode->networkCurrentLocalIP.isEmpty() || CLanTestGuard::refuses()) {
        reportFinished(delegate, delegate ? delegate->lifetime() : std::weak_ptr<const int>(), false);
        return;
    }
    m_scanning = true;
    m_progress = 0;
    scanDelegate = delegate;
    m_delegateLifetime = delegate ? delegate->lifetime() : std::weak_ptr<const int>();
    m_currentNetworkNode->reloadTime = QDateTime::currentDateTimeUtc();
    m_currentNetworkNode->reloadNodeCount = 0;
    m_currentNetworkNode->deActiveAllNodes();
    if (CLanScanDelegate *receiver = liveDelegate())
        receiver->CLanScanBeginning(this);
    scanNetworkNodeMACAddress();
}

bool CLanScanWrapper::rejoinScan(CLanScanDelegate *delegate)
{
    if (!m_scanning || !delegate)
        return false;
    scanDelegate = delegate;
    m_delegateLifetime = delegate->lifetime();
    return true;
}

CLanScanDelegate *CLanScanWrapper::liveDelegate() const
{
    return m_delegateLifetime.expired() ? nullptr : scanDelegate;
}

void CLanScanWrapper::setProbeIntervalMs(int milliseconds)
{
    m_probeIntervalMs = CUserDefaults::boundedSweepIntervalMs(milliseconds);
}

int CLanScanWrapper::probeIntervalMs() const
{
    return m_probeIntervalMs.value_or(CUserDefaults::lanSweepIntervalMs());
}

void CLanScanWrapper::scanNetworkNodeMACAddress()
{
    timerIterationNumber = 0;
    m_answered.clear();
    m_identification.beginScan();
    localIPAddress();
    const std::optional<SweepBlock> block = isIpAddressValid(localAddress) ? sweepBlock(localAddress, netMask)
                                                                           : std::nullopt;
    // Nothing to probe above the network's own last octet: the scan is over at once.
    if (!block || block->baseAddressEnd >= kHighestHost) {
        scanEndedWithCode(-1);
        return;
    }
    baseAddress = block->baseAddress;
    baseAddressEnd = currentHostAddress = block->baseAddressEnd;
    reportLocalDevice();
    // One echo to every IPv6 node of the link: their answers put them in the neighbour
    // table, where a device's hardware address finds its IPv6 addresses.
    SimplePingHelper::ping(QStringLiteral("ff02::1%") + m_currentNetworkNode->networkInterface, this, nullptr);
    timer.start(probeIntervalMs());
}

void CLanScanWrapper::reportLocalDevice()
{
    // The neighbour table never holds the machine's own address, so it is reported here.
    QString hardwareAddress = CNetworkHelper::getLocalMacAddressWithInterface(m_currentNetworkNode->networkInterface);
    if (hardwareAddress.isEmpty())
        hardwareAddress = m_currentNetworkNode->networkMACAddress;
    const DeviceNodePtr node = makeLocalDeviceNode(localAddress, hardwareAddress, QDateTime::currentDateTimeUtc());
    // Nor its own IPv6 addresses: those come from the interface.
    node->ipv6Addresses = CNetworkHelper::localIPv6Addresses(m_currentNetworkNode->networkInterface);
    foundNodeIP(node);
}

void CLanScanWrapper::localIPAddress()
{
    const auto address = CNetworkHelper::localIPv4AddressAndNetmask(m_currentNetworkNode->networkInterface);
    localAddress = address ? address->first : QStringLiteral("error");
    netMask = address ? address->second : QString();
}

bool CLanScanWrapper::isIpAddressValid(const QString &address)
{
    in_addr parsed {};
    return ::inet_aton(address.toLatin1().constData(), &parsed) != 0;
}

std::optional<CLanScanWrapper::SweepBlock> CLanScanWrapper::sweepBlock(const QString &address, const QString &netmask)
{
    const QStringList addressParts = address.split(u'.');
    const QStringList maskParts = netmask.split(u'.');
    if (addressParts.size() != 4 || maskParts.size() != 4)
        return std::nullopt;
    // Each octet: the leading decimal digits of the address part AND those of the mask part.
    const auto leadingNumber = [](const QString &part) {
        qint64 number = 0;
        for (qsizetype i = 0; i < part.size() && part[i] >= u'0' && part[i] <= u'9' && number < 1'000'000'000; ++i)
            number = number * 10 + (part[i].unicode() - u'0');
        return number;
    };
    qint64 octets[4];
    for (int i = 0; i < 4; ++i)
        octets[i] = leadingNumber(addressParts[i]) & leadingNumber(maskParts[i]);
    return SweepBlock {QStringLiteral("%1.%2.%3.").arg(octets[0]).arg(octets[1]).arg(octets[2]), octets[3]};
}

void CLanScanWrapper::pingAddress()
{
    // After the last probe the steps go on, reading the table for the last replies,
    // until the scan ends.
    if (currentHostAddress < kHighestHost) {
        ++currentHostAddress;
        SimplePingHelper::ping(baseAddress + QString::number(currentHostAddress), this,
                               [this](const QString &answered) { pingResult(answered); });
    }
    ipToMac();
    endWhenDone();
}

void CLanScanWrapper::pingResult(const QString &address)
{
    updateProgress(float(currentHostAddress) / kProgressDivisor);
    ++timerIterationNumber;
    if (!address.isNull())
        m_answered.append(address);
}

void CLanScanWrapper::ipToMac()
{
    if (m_answered.isEmpty())
        return;
    const CNeighbourTable neighbours = CNeighbourTable::read();
    for (const QString &address : std::as_const(m_answered)) {
        const QString macAddress = neighbours.hardwareAddressOf(address);
        if (macAddress.isEmpty())
            continue;
        const QStringList ipv6Addresses = neighbours.ipv6AddressesOf(macAddress);
        m_identification.identify(address, [this, address, macAddress, ipv6Addresses](const CDeviceNames &names) {
            const DeviceNodePtr node = makeDeviceNode(address, macAddress, names, QDateTime::currentDateTimeUtc());
            node->ipv6Addresses = ipv6Addresses;
            foundNodeIP(node);
            endWhenDone();
        });
    }
    m_answered.clear();
}

void CLanScanWrapper::endWhenDone()
{
    if (m_scanning && timerIterationNumber + baseAddressEnd >= kHighestHost && m_answered.isEmpty()
        && m_identification.isIdle())
        scanEndedWithCode(0);
}

void CLanScanWrapper::foundNodeIP(const DeviceNodePtr &node)
{
    const NetworkNodePtr record = m_currentNetworkNode;
    ++record->reloadNodeCount;
    getNode(record->replaceOrAddNode(node).get());
}

DeviceNodePtr CLanScanWrapper::makeDeviceNode(const QString &address, const QString &macAddress,
                                              const CDeviceNames &names, const QDateTime &now) const
{
    auto node = std::make_shared<CNetDeviceNode>();
    node->ipAddress = address;
    node->macAddress = macAddress.toUpper();
    node->names = names;
    node->lastReloadTime = now;
    node->vendor = getVendor(node->macAddress);
    node->reactive();
    // A hidden hardware address with an empty (not absent) name is shown as unknown.
    const bool emptyName = !names.dnsName.isNull() && names.dnsName.isEmpty();
    if (node->macAddress == CNetDeviceNode::kPlaceholderMACAddress && emptyName)
        node->vendor = kUnknownVendor;
    return node;
}

DeviceNodePtr CLanScanWrapper::makeLocalDeviceNode(const QString &address, const QString &macAddress,
                                                   const QDateTime &now) const
{
    CDeviceNames names;
    names.dnsName = QSysInfo::machineHostName().section(u'.', 0, 0);
    DeviceNodePtr node = makeDeviceNode(address, macAddress, names, now);
    node->isLocalDevice = true;
    return node;
}

void CLanScanWrapper::updateProgress(float progress)
{
    m_progress = progress;
    if (CLanScanDelegate *receiver = liveDelegate())
        receiver->CLanScanProgress(this, progress);
}

void CLanScanWrapper::getNode(CNetDeviceNode *node)
{
    if (CLanScanDelegate *receiver = liveDelegate(); receiver && node)
        receiver->CLanScanGetNode(this, node);
}

void CLanScanWrapper::scanEndedWithCode(int code)
{
    Q_UNUSED(code)
    timer.stop();
    m_currentNetworkNode->reloadTime = QDateTime::currentDateTimeUtc();
    m_scanning = false;
    reportFinished(scanDelegate, m_delegateLifetime, true);
    scanDelegate = nullptr;
    m_delegateLifetime.reset();
}

void CLanScanWrapper::reportFinished(CLanScanDelegate *delegate, std::weak_ptr<const int> lifetime, bool queued)
{
    const auto report = [this, delegate, lifetime] {
        emit scanEnded();
        if (delegate && !lifetime.expired())
            delegate->CLanScanFinished(this);
    };
    if (queued)
        QMetaObject::invokeMethod(this, report, Qt::QueuedConnection);
    else
        report();
}

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The broadcast address of the /24 block of the address text; the limited broadcast
// address for a short or unreadable text.
in_addr wakeOnLanDestination(const QString &ipAddress)
{
    in_addr destination {};
    destination.s_addr = INADDR_BROADCAST;
    if (ipAddress.size() >= 7) {
        const in_addr_t address = ::inet_addr(ipAddress.toLatin1().constData());
        if (address != INADDR_NONE) {
            destination.s_addr = address;
            reinterpret_cast<uchar *>(&destination.s_addr)[3] = 255;
        }
    }
    return destination;
}

int failedCall(const char *call, int fd)
{
    qCWarning(lcLan, "%s: %s", call, std::strerror(errno));
    if (fd >= 0)
        ::close(fd);
    return -1;
}

} // namespace

std::optional<std::array<uchar, 6>> CLanScanWrapper::parseEtherAddress(const QByteArray &text)
{
    std::array<uchar, 6> bytes {};
    qsizetype at = 0;
    for (int i = 0; i < 6 && at < text.size(); ++i) {
        int value = hexDigit(text[at++]);
        if (value < 0)
            return std::nullopt;
        if (at < text.size()) {
            const int second = hexDigit(text[at++]);
            if (second < 0)
                return std::nullopt;
            value = value * 16 + second;
        }
        bytes[size_t(i)] = uchar(value);
        if (at < text.size() && text[at] == ':')
            ++at;
    }
    if (at != 17)
        return std::nullopt;
    return bytes;
}

QByteArray CLanScanWrapper::wakeOnLanPayload(const std::array<uchar, 6> &hardwareAddress)
{
    QByteArray payload(6, char(0xFF));
    const QByteArray address(reinterpret_cast<const char *>(hardwareAddress.data()), 6);
    for (int i = 0; i < 16; ++i)
        payload += address;
    return payload;
}

QString CLanScanWrapper::hardwareAddressProblem(const QString &macAddress)
{
    if (macAddress.size() < 11)
        return QStringLiteral("hardware address invalid.");
    if (!parseEtherAddress(macAddress.toLatin1()))
        return QStringLiteral("\"%1\" is not a valid ether address!").arg(macAddress);
    return {};
}

int CLanScanWrapper::wakeOnLanIP(const QString &ipAddress, const QString &macAddress)
{
    const in_addr destination = wakeOnLanDestination(ipAddress);
    if (const QString problem = hardwareAddressProblem(macAddress); !problem.isEmpty()) {
        qCWarning(lcLan, "%s", qPrintable(problem));
        return -1;
    }
    const std::optional<std::array<uchar, 6>> hardwareAddress = parseEtherAddress(macAddress.toLatin1());
    const QByteArray payload = wakeOnLanPayload(*hardwareAddress);
    if (CLanTestGuard::refuses()) {
        qCWarning(lcLan, "wake-on-LAN refused: OSTREL_TEST_GUARD is set in the machine's own network namespace");
        return -1;
    }

    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (fd < 0)
        return failedCall("socket", fd);
    const int on = 1;
    if (::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0)
        return failedCall("setsockopt", fd);
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(kWakeOnLanPort);
    to.sin_addr = destination;
    if (::sendto(fd, payload.constData(), size_t(payload.size()), 0, reinterpret_cast<sockaddr *>(&to), sizeof to) < 0)
        return failedCall("sendto", fd);
    ::close(fd);
    return 0;
}

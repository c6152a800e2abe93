#include "CDeviceIdentification.h"

#include <QList>
#include <memory>
#include <netdb.h>
#include <sys/socket.h>

namespace {

constexpr int kHostNameBufferSize = 1025;

// One device's answers as they come in, and whom to tell once the last is in.
struct Answers
{
    CDeviceNames names;
    int due = 0;
    std::function<void(const CDeviceNames &)> done;

    void arrived()
    {
        if (--due == 0)
            done(names);
    }
};

// Puts one lookup in the queue; its result goes into the device's answers.
template <typename Result>
void ask(CDeviceNameLookups &queue, const std::shared_ptr<Answers> &answers, std::function<Result()> work,
         std::function<void(CDeviceNames &, const Result &)> keep)
{
    ++answers->due;
    queue.lookUp<Result>(std::move(work), [answers, keep = std::move(keep)](const Result &result) {
        keep(answers->names, result);
        answers->arrived();
    });
}

} // namespace

QString CDeviceIdentification::reverseName(const QString &address)
{
    addrinfo *results = nullptr;
    if (::getaddrinfo(address.toLatin1().constData(), nullptr, nullptr, &results) != 0)
        return QString();
    QString name;
    QList<QByteArray> asked;
    for (const addrinfo *result = results; result && name.isNull(); result = result->ai_next) {
        // The same address comes once per socket type; asking again gives the same answer.
        const QByteArray socketAddress(reinterpret_cast<const char *>(result->ai_addr), result->ai_addrlen);
        if (asked.contains(socketAddress))
            continue;
        asked.append(socketAddress);
        char host[kHostNameBufferSize] = {};
        if (::getnameinfo(result->ai_addr, result->ai_addrlen, host, sizeof host, nullptr, 0, NI_NAMEREQD) == 0)
            name = QString::fromUtf8(host).section(u'.', 0, 0);
    }
    ::freeaddrinfo(results);
    return name;
}

void CDeviceIdentification::beginScan()
{
    m_upnp = std::make_unique<CUpnpProbe>();
}

void CDeviceIdentification::identify(const QString &address, std::function<void(const CDeviceNames &names)> done)
{
    auto answers = std::make_shared<Answers>();
    answers->done = std::move(done);
    ask<QString>(m_dns, answers, [address] { return reverseName(address); },
                 [](CDeviceNames &names, const QString &name) { names.dnsName = name; });
    ask<QString>(m_mdns, answers, [address] { return CMdnsProbe::askName(address); },
                 [](CDeviceNames &names, const QString &name) { names.mdnsName = name; });
    ask<QStringList>(m_mdns, answers, [address] { return CMdnsProbe::askServices(address); },
                     [](CDeviceNames &names, const QStringList &services) { names.mdnsServices = services; });
    ask<CNetbiosProbe::Names>(m_netbios, answers, [address] { return CNetbiosProbe::ask(address); },
                              [](CDeviceNames &names, const CNetbiosProbe::Names &netbios) {
                                  names.netbiosName = netbios.name;
                                  names.netbiosWorkgroup = netbios.workgroup;
                              });
    if (!m_upnp)
        beginScan();
    ++answers->due;
    m_upnp->probe(address, [answers](const CUpnpDescription &upnp) {
        answers->names.upnpFriendlyName = upnp.friendlyName;
        answers->names.upnpManufacturer = upnp.manufacturer;
        answers->names.upnpModel = upnp.modelName;
        answers->arrived();
    });
}

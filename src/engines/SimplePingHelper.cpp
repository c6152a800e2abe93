#include "SimplePingHelper.h"

#include "CIcmpEchoClient.h"

#include <QTimer>

namespace {
constexpr int kDeadlineMilliseconds = 1000;
}

SimplePingHelper::SimplePingHelper(const QString &address, QObject *target, Operation sel)
    : target(target), sel(std::move(sel)), address(address), m_hasTarget(target != nullptr)
{
}

void SimplePingHelper::ping(const QString &address, QObject *target, Operation sel)
{
    auto *probe = new SimplePingHelper(address, target, std::move(sel));
    probe->start();
}

void SimplePingHelper::start()
{
    simplePing = new CIcmpEchoClient(address, this);
    connect(simplePing, &CIcmpEchoClient::started, this, [this] { simplePing->sendPingWithData(); });
    connect(simplePing, &CIcmpEchoClient::replyReceived, this, [this] { finish(true); });
    connect(simplePing, &CIcmpEchoClient::packetSendFailed, this, [this] { finish(false); });
    connect(simplePing, &CIcmpEchoClient::failed, this, [this] { finish(false); });
    // The probe lives until its deadline, whatever happened before.
    QTimer::singleShot(kDeadlineMilliseconds, this, [this] { deadlinePassed(); });
    simplePing->start();
}

void SimplePingHelper::finish(bool answered)
{
    // Dropping the client first makes every later event, the deadline included, a no-op.
    if (!simplePing)
        return;
    simplePing->disconnect(this);
    simplePing->stop();
    simplePing->deleteLater();
    simplePing = nullptr;
    if (sel && (!m_hasTarget || target))
        sel(answered ? address : QString());
}

void SimplePingHelper::deadlinePassed()
{
    finish(false);
    deleteLater();
}

#include "CPingWrapper.h"

#include "CIcmpEchoClient.h"
#include "CNetworkHelper.h"
#include "PacketClock.h"
#include "Common/Logging.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <cmath>
#include <memory>

CPingWrapper::~CPingWrapper()
{
    stopPing();
}

void CPingWrapper::runPingWithHost(const QString &host)
{
    if (host.isNull())
        return;
    stopPing();
    ping_tracker = new tagPingWrapper_Tracker;
    hostName = host;
    destinationIP.clear();
    m_cancelled = false;
    m_endedBySelf = false;
    {
        std::lock_guard<std::mutex> guard(m_outMutex);
        m_runStream = outStream;
    }
    qCDebug(lcPing) << "pinging" << host;
    subThread = QThread::create([this] { workerLoop(); });
    subThread->start();
}

void CPingWrapper::stopPing()
{
    if (!subThread)
        return;
    {
        std::lock_guard<std::mutex> guard(m_outMutex);
        m_runStream = nullptr;
    }
    // Ending the worker's loop tears the client and the timer down on the worker; once
    // wait() returns no code of this run can run or touch the record any more.
    m_cancelled = true;
    subThread->quit();
    subThread->wait();
    qCDebug(lcPing) << "stopped pinging" << hostName;

    if (!m_endedBySelf && !destinationIP.isEmpty() && outStream) {
        outStream->CPingWrapperOutputStreamEvent(statisticsEvent());
        outStream->CPingWrapperOutputStreamString(statisticsText(), CPingWrapperOutputStream::Information);
    }

    delete ping_tracker;
    ping_tracker = nullptr;
    delete subThread;
    subThread = nullptr;
}

QString CPingWrapper::statisticsText() const
{
    const tagPingWrapper_Tracker &t = *ping_tracker;
    const float loss = float(t.transmitted - t.received) / float(t.transmitted) * 100.0f;
    QString text = QString::asprintf(
        "\n--- %s ping statistics ---\n%d packets transmitted, %d received, %.2f%% packet loss\n",
        destinationIP.toUtf8().constData(), int(t.transmitted), int(t.received), double(loss));
    if (t.maxTime != 0) {
        text += QString::asprintf("round-trip  min / avg / max = %.3f / %.3f / %.3f ms",
                                  t.minTime * 1000.0, t.totalTime / double(t.received) * 1000.0,
                                  t.maxTime * 1000.0);
    }
    return text;
}

CToolEvent CPingWrapper::statisticsEvent() const
{
    const tagPingWrapper_Tracker &t = *ping_tracker;
    const bool anyReply = t.received > 0;
    const auto milliseconds = [anyReply](double seconds) { return anyReply ? QVariant(seconds * 1000.0) : QVariant(); };
    return CToolEvent("statistics")
        .add("address", destinationIP)
        .add("transmitted", qulonglong(t.transmitted))
        .add("received", qulonglong(t.received))
        .add("loss_percent", t.transmitted ? double(t.transmitted - t.received) / double(t.transmitted) * 100.0 : 0.0)
        .add("min_ms", milliseconds(t.minTime))
        .add("avg_ms", milliseconds(anyReply ? t.totalTime / double(t.received) : 0))
        .add("max_ms", milliseconds(t.maxTime));
}

QString CPingWrapper::invalidHostText()
{
    return QStringLiteral("Invalid host name or IP address. Please check your Server Name.");
}

QString CPingWrapper::shortErrorFromError(const CIcmpError &error)
{
    if (error.domain == CIcmpError::HostLookup && error.code == 2 && error.lookupFailure != 0)
        return invalidHostText();
    if (!error.reason.isEmpty())
        return error.reason;
    if (!error.description.isEmpty())
        return error.description;
    return QStringLiteral("Error %1").arg(error.code);
}

void CPingWrapper::workerLoop()
{
    // Everything of the run is made here, so the client's socket notifier, its
    // resolution result and the timer are all served by this thread's loop.
    QEventLoop loop;
    m_loop = &loop;
    auto client = std::make_unique<CIcmpEchoClient>(hostName);
    client->setPayloadSize(payloadSize);
    auto timer = std::make_unique<QTimer>();
    pinger = client.get();
    sendTimer = timer.get();
    sendTimer->setInterval(int(std::lround(intervalSeconds * 1000.0)));
    sendTimer->setTimerType(Qt::PreciseTimer);

    QObject::connect(sendTimer, &QTimer::timeout, sendTimer, [this] { tick(); });
    QObject::connect(pinger, &CIcmpEchoClient::started, pinger,
                     [this](const QByteArray &address) { clientStarted(address); });
    QObject::connect(pinger, &CIcmpEchoClient::packetSent, pinger,
                     [this](const QByteArray &, quint16 sequence, double sendTime) { requestSent(sequence, sendTime); });
    QObject::connect(pinger, &CIcmpEchoClient::packetSendFailed, pinger,
                     [this](const QByteArray &, quint16, const CIcmpError &error) { sendFailed(error); });
    QObject::connect(pinger, &CIcmpEchoClient::replyReceived, pinger,
                     [this](const QByteArray &packet, quint16 sequence, int ttl, double receiveTime) {
                         replyReceived(packet, sequence, ttl, receiveTime);
                     });
    QObject::connect(pinger, &CIcmpEchoClient::failed, pinger,
                     [this](const CIcmpError &error) { clientFailed(error); });
    pinger->start();

    // A stop that came before the loop runs is seen here or by exec() itself.
    if (!m_cancelled)
        loop.exec();

    pinger = nullptr;
    sendTimer = nullptr;
    m_loop = nullptr;
    client.reset();
    timer.reset();
}

void CPingWrapper::clientStarted(const QByteArray &address)
{
    const QString numeric = CNetworkHelper::IPAddressStringWithData(address);
    QString name = CNetworkHelper::CanonnameStringWithHost(hostName);
    if (name.isEmpty())
        name = numeric;
    output(QStringLiteral("PING %1 (%2): %3 data bytes ").arg(name, numeric).arg(payloadSize), CPingWrapperOutputStream::Information,
           CToolEvent("start").add("host", hostName).add("name", name).add("address", numeric));
    destinationIP = numeric;

    const uint32_t pending = ping_tracker->pendingSequence;
    *ping_tracker = tagPingWrapper_Tracker();
    ping_tracker->pendingSequence = pending;

    tick();
    sendTimer->start();
}

void CPingWrapper::tick()
{
    if (!pinger)
        return;
    tagPingWrapper_Tracker &t = *ping_tracker;
    if (t.pendingSequence == tagPingWrapper_Tracker::kNoSequence) {
        pinger->sendPingWithData();
    } else if (PacketClock::now() - t.lastSendTime > replyTimeoutSeconds) {
        // Give the request up; the next tick sends a new one.
        output(QString::asprintf("Request timeout for icmp_seq %u", t.pendingSequence),
               CPingWrapperOutputStream::Error, CToolEvent("timeout").add("seq", uint(t.pendingSequence)));
        t.pendingSequence = tagPingWrapper_Tracker::kNoSequence;
        t.timedOut += 1;
    }
}

void CPingWrapper::requestSent(quint16 sequenceNumber, double sendTime)
{
    ping_tracker->transmitted += 1;
    ping_tracker->pendingSequence = sequenceNumber;
    ping_tracker->lastSendTime = sendTime;
}

void CPingWrapper::sendFailed(const CIcmpError &error)
{
    ping_tracker->transmitted += 1;
    const QString message = QStringLiteral("ping: sendto: %1").arg(shortErrorFromError(error));
    output(message, CPingWrapperOutputStream::Error, CToolEvent::error(message));
}

void CPingWrapper::replyReceived(const QByteArray &packet, quint16 sequenceNumber, int ttl, double receiveTime)
{
    tagPingWrapper_Tracker &t = *ping_tracker;
    // Late replies (after their time-out line) and duplicates are not ours any more.
    if (sequenceNumber != t.pendingSequence)
        return;
    const auto length = uint16_t(packet.size());
    if (destinationIP.isEmpty())
        destinationIP = CNetworkHelper::IPAddressStringWithData(pinger->hostAddress());

    // From right before the send to the kernel's stamp of the reply's arrival, so the
    // wake-up of this thread is not counted.
    const double roundTrip = receiveTime - t.lastSendTime;
    t.received += 1;
    if (roundTrip > t.maxTime)
        t.maxTime = roundTrip;
    if (t.minTime == 0 || roundTrip < t.minTime)
        t.minTime = roundTrip;
    t.totalTime += roundTrip;
    t.pendingSequence = tagPingWrapper_Tracker::kNoSequence;

    const unsigned shownTTL = unsigned(ttl < 0 ? 0 : ttl);
    output(QString::asprintf("%u bytes from %s: icmp_seq=%u ttl=%u time=%.3f ms", unsigned(length),
                             destinationIP.toUtf8().constData(), unsigned(sequenceNumber), shownTTL,
                             roundTrip * 1000.0),
           CPingWrapperOutputStream::Reply,
           CToolEvent("reply")
               .add("seq", uint(sequenceNumber))
               .add("ttl", shownTTL)
               .add("bytes", uint(length))
               .add("address", destinationIP)
               .add("time_ms", roundTrip * 1000.0));
}

void CPingWrapper::clientFailed(const CIcmpError &error)
{
    const QString message = shortErrorFromError(error);
    output(message, CPingWrapperOutputStream::Error, CToolEvent::error(message));
    sendTimer->stop();
    {
        std::lock_guard<std::mutex> guard(m_outMutex);
        if (m_runStream)
            m_runStream->CPingWrapperSelfStoped();
    }
    m_endedBySelf = true;
    // Without a client the run is over; the client itself goes once the loop is left.
    pinger = nullptr;
    m_loop->quit();
}

void CPingWrapper::output(const QString &text, int type, const CToolEvent &event)
{
    std::lock_guard<std::mutex> guard(m_outMutex);
    if (!m_runStream)
        return;
    m_runStream->CPingWrapperOutputStreamEvent(event);
    m_runStream->CPingWrapperOutputStreamString(text, type);
}

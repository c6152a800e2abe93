#include "MonitorMetrics.h"

#include "CliUsage.h"
#include "JsonLines.h"

#include <QLocale>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace {

constexpr qsizetype kMaxRequestHead = 8 * 1024;
constexpr int kMaxConnections = 32;
constexpr int kIdleMilliseconds = 10000;
const char *const kEvents[] = {"ok", "restored", "unexpected", "error"};

QByteArray labelValue(const QString &text)
{
    QByteArray out;
    for (const char c : text.toUtf8()) {
        if (c == '\\' || c == '"')
            out += '\\';
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

QByteArray number(double value)
{
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

bool MonitorMetrics::parseListenAddress(const QString &text, QHostAddress *address, quint16 *port)
{
    const qsizetype colon = text.lastIndexOf(u':');
    QString host = colon < 0 ? QString() : text.left(colon);
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    else if (host.contains(u':'))
        return false;   // an IPv6 address needs its brackets
    bool isNumber = false;
    const uint value = text.mid(colon + 1).toUInt(&isNumber);
    if (!isNumber || value == 0 || value > 65535)
        return false;
    *port = quint16(value);
    *address = host.isEmpty() ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(host);
    return !address->isNull();
}

std::unique_ptr<MonitorMetrics> MonitorMetrics::listenAt(const QString &option, int *status)
{
    QHostAddress address;
    quint16 port = 0;
    if (!parseListenAddress(option, &address, &port)) {
        JsonLines::printProblem(QStringLiteral("--metrics \"%1\" is not a port from 1 to 65535, or ADDR:PORT with ADDR "
                                               "an IPv4 address or an IPv6 one in brackets")
                                    .arg(option));
        *status = CliUsage::badCall(QStringLiteral("monitor"));
        return nullptr;
    }
    auto metrics = std::make_unique<MonitorMetrics>();
    if (metrics->listen(address, port))
        return metrics;
    JsonLines::printProblem(QStringLiteral("cannot serve metrics on %1: %2").arg(option, metrics->errorString()));
    *status = 1;
    return nullptr;
}

bool MonitorMetrics::listen(const QHostAddress &address, quint16 port)
{
    m_server.setMaxPendingConnections(kMaxConnections);
    connect(&m_server, &QTcpServer::newConnection, this, &MonitorMetrics::accept);
    return m_server.listen(address, port);
}

void MonitorMetrics::watch(const QString &url)
{
    m_probes.try_emplace(url);
}

void MonitorMetrics::record(const CToolEvent &check)
{
    Probe &probe = m_probes[check.value(QStringLiteral("url")).toString()];
    const QString event = check.value(QStringLiteral("event")).toString();
    probe.success = event == u"ok" || event == u"restored";
    probe.durationSeconds = check.value(QStringLiteral("duration_ms")).toDouble() / 1000.0;
    probe.lastCheck = check.value(QStringLiteral("time")).toDateTime();
    ++probe.events[event];
}

QByteArray MonitorMetrics::exposition() const
{
    struct Family
    {
        const char *name, *type, *help;
        std::function<QByteArray(const QByteArray &labels, const Probe &)> samples;
    };
    const Family families[] = {
        {"ostrel_probe_success", "gauge", "Whether the last check was good: 1 after an OK or restored event, else 0.",
         [](const QByteArray &labels, const Probe &p) {
             return "ostrel_probe_success{" + labels + "} " + (p.success ? "1" : "0") + '\n';
         }},
        {"ostrel_probe_duration_seconds", "gauge", "How long the last check took.",
         [](const QByteArray &labels, const Probe &p) {
             return "ostrel_probe_duration_seconds{" + labels + "} " + number(p.durationSeconds) + '\n';
         }},
        {"ostrel_probe_events", "counter", "Checks by the event they gave.",
         [](const QByteArray &labels, const Probe &p) {
             QByteArray lines;
             for (const char *event : kEvents) {
                 const auto found = p.events.find(QString::fromLatin1(event));
                 lines += "ostrel_probe_events_total{" + labels + ",event=\"" + event + "\"} "
                     + QByteArray::number(found == p.events.end() ? 0 : found->second) + '\n';
             }
             return lines;
         }},
        {"ostrel_probe_last_check_timestamp_seconds", "gauge", "When the last check ended (0 before the first).",
         [](const QByteArray &labels, const Probe &p) {
             const double seconds = p.lastCheck.isValid() ? double(p.lastCheck.toMSecsSinceEpoch()) / 1000.0 : 0;
             return "ostrel_probe_last_check_timestamp_seconds{" + labels + "} " + number(seconds) + '\n';
         }},
    };
    QByteArray text;
    for (const Family &family : families) {
        text += QByteArray("# TYPE ") + family.name + ' ' + family.type + '\n';
        text += QByteArray("# HELP ") + family.name + ' ' + family.help + '\n';
        for (const auto &[url, probe] : m_probes)
            text += family.samples("url=\"" + labelValue(url) + '"', probe);
    }
    return text + "# EOF\n";
}

void MonitorMetrics::drop(QTcpSocket *socket)
{
    socket->abort();
    socket->deleteLater();
}

// Children are kept in the order the connections came; dropped ones wait to be deleted.
QList<QTcpSocket *> MonitorMetrics::openConnections() const
{
    QList<QTcpSocket *> open;
    for (QTcpSocket *socket : m_server.findChildren<QTcpSocket *>(Qt::FindDirectChildrenOnly)) {
        if (socket->state() != QAbstractSocket::UnconnectedState)
            open << socket;
    }
    return open;
}

void MonitorMetrics::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // Qt reads no more than a request head may hold; the rest waits in the kernel.
        socket->setReadBufferSize(kMaxRequestHead + 4);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
        // A client that never finishes its request does not keep the connection.
        QTimer::singleShot(kIdleMilliseconds, socket, [socket] { drop(socket); });
        // When every place is taken, the client that has waited longest for its request
        // (else the oldest answered one) makes room for the new one: clients holding
        // connections idle cannot keep out a scrape, which sends its request at once.
        QList<QTcpSocket *> others = openConnections();
        others.removeOne(socket);
        if (others.size() < kMaxConnections)
            continue;
        const auto waiting = std::find_if(others.cbegin(), others.cend(),
                                          [](QTcpSocket *other) { return !other->property("answered").toBool(); });
        drop(waiting != others.cend() ? *waiting : others.constFirst());
    }
}

void MonitorMetrics::serve(QTcpSocket *socket)
{
    if (socket->property("answered").toBool())
        return;   // nothing after the request head is read
    QByteArray head = socket->property("head").toByteArray();
    head += socket->read(kMaxRequestHead + 4 - head.size());
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0) {
        if (head.size() > kMaxRequestHead)
            answer(socket, "431 Request Header Fields Too Large", "request head too large\n");
        else
            socket->setProperty("head", head);
        return;
    }
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1."))
        return answer(socket, "400 Bad Request", "bad request\n");
    const QByteArray path = requestLine[1].split('?').constFirst();
    if (path != "/metrics")
        return answer(socket, "404 Not Found", "only /metrics is served\n");
    if (requestLine[0] != "GET")
        return answer(socket, "405 Method Not Allowed", "only GET is served\n", "Allow: GET\r\n");
    answer(socket, "200 OK", exposition(),
           "Content-Type: application/openmetrics-text; version=1.0.0; charset=utf-8\r\n");
}

void MonitorMetrics::answer(QTcpSocket *socket, const QByteArray &status, const QByteArray &body,
                            const QByteArray &headers)
{
    socket->setProperty("answered", true);
    socket->setProperty("head", QVariant());
    QByteArray response = "HTTP/1.1 " + status + "\r\n" + headers;
    if (!headers.contains("Content-Type"))
        response += "Content-Type: text/plain; charset=utf-8\r\n";
    response += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    socket->write(response);
    socket->disconnectFromHost();
}

#pragma once

#include "CBoundedRuns.h"
#include "CUpnpDescription.h"

#include <QHash>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class CHttpFetch;
class QSocketNotifier;

// Asks LAN devices who they are over SSDP and UPnP, on the thread it lives on (the UI
// thread), without blocking it. A probe sends one unicast M-SEARCH for root devices to
// the device's SSDP port and takes the first answer from the device's address whose
// LOCATION is a plain HTTP address on that same device; it then fetches that device
// description (no proxy, no redirect, a size cap) and reads it. Anything else (no
// answer, a LOCATION on another host, a bad document) gives the empty description.
// At most kMaxRunning probes run at once, the others wait their turn; each has
// kTimeoutMs from its start for the whole exchange. With the LAN test guard refusing,
// nothing is sent.
// The fetches go through the object's own network access, whose worker thread starts
// with the first fetch in the network namespace of the object's thread at that moment
// (a test that moves into a new namespace makes a new probe object).
class CUpnpProbe : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 kSsdpPort = 1900;
    static constexpr int kMaxRunning = 8;
    static constexpr int kTimeoutMs = 2000;
    // An answer datagram larger than this is not read.
    static constexpr qsizetype kMaxReplyBytes = 8 * 1024;
    static constexpr qsizetype kMaxLocationLength = 1024;

    using Done = std::function<void(const CUpnpDescription &description)>;

    explicit CUpnpProbe(QObject *parent = nullptr);
    ~CUpnpProbe() override;

    // Probes the device at the numeric address; done gets its description (empty on
    // any failure) exactly once, later, on this object's thread. Probes still owed when
    // this object goes are dropped unanswered.
    void probe(const QString &address, Done done);
    // True when no answer is due.
    bool isIdle() const { return m_due.isEmpty(); }

    // The unicast M-SEARCH datagram for root devices, addressed to the device.
    static QByteArray searchRequest(const QHostAddress &device);
    // The LOCATION of an SSDP answer (an "HTTP/1.x 200" status line and its header
    // block, at most kMaxReplyBytes) when it has exactly one, and that is a valid
    // absolute URL with a host; an invalid URL otherwise.
    static QUrl locationInReply(const QByteArray &reply);
    // True when the location may be fetched: plain HTTP on the device's own address.
    static bool isFetchable(const QUrl &location, const QHostAddress &device);

private:
    struct Probe
    {
        QHostAddress address;
        Done done;
        int socket = -1;                     // connected to the device's SSDP port
        QSocketNotifier *readable = nullptr;
        CHttpFetch *fetch = nullptr;
    };
    void start(quint64 id);
    void readAnswers(quint64 id);
    static void closeSocket(Probe &probe);
    void fetchDescription(Probe &probe, quint64 id, const QUrl &location);
    void finish(quint64 id, const CUpnpDescription &description);
    void finishLater(quint64 id);

    QNetworkAccessManager m_access;
    QHash<quint64, Probe> m_due;   // by probe number: answers still owed
    CBoundedRuns m_runs {kMaxRunning};
    quint64 m_nextId = 0;
};

#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <functional>

class QNetworkAccessManager;

// One HTTP GET at a time on the main thread's shared network access: no cached data is
// used or kept, the whole request (not only a quiet spell) has a time limit, and the
// body is collected as it arrives, up to a limit: its first bodyLimit bytes are the
// answer, and the transfer is dropped there. So a huge or endless body takes no more
// memory than the limit and what the network access reads ahead: kReadAhead, and one
// socket read (at most the kernel's TCP receive buffer). Qt's network thread takes that
// read-ahead only after the request has begun, so a main thread preempted right after
// the start lets it read on for that moment. An answer with any HTTP status is an answer;
// only a request that got no complete answer (refused, unresolved, TLS refused, closed
// mid-body, too many redirects, time limit) fails. Exactly one of the two outcomes is
// reported per started request, from the event loop, unless it was cancelled first.
class CHttpFetch : public QObject
{
public:
    using Answered = std::function<void(const QByteArray &body)>;
    using Failed = std::function<void(const QString &error)>;

    // How far the network access may read ahead of the body taken so far.
    static constexpr qint64 kReadAhead = 64 * 1024;
    static constexpr int kMaxRedirects = 5;

    // Asks through the given network access (it must outlive the fetch), or the shared
    // one of the main thread.
    CHttpFetch(Answered answered, Failed failed, QNetworkAccessManager *access = nullptr);
    ~CHttpFetch() override;

    // Cancels any request in flight, then starts one. With httpsOnly a URL or a redirect
    // to anything but HTTPS fails the request, and at most kMaxRedirects are followed.
    void start(const QUrl &url, std::chrono::milliseconds timeLimit, qint64 bodyLimit, bool httpsOnly = false);
    // The HTTP status of the last answer, and the URL it came from after redirects.
    int status() const { return m_status; }
    QUrl answerUrl() const { return m_answerUrl; }
    // Accept header of the requests; empty for none.
    void setAccept(const QByteArray &mediaTypes) { m_accept = mediaTypes; }
    // With false, a redirect is not followed: it is the answer, with its 3xx status.
    void setFollowRedirects(bool follow) { m_followRedirects = follow; }
    // Drops the request in flight and its body; nothing is reported for it.
    void cancel();
    bool isRunning() const { return m_reply != nullptr; }
    // The body bytes the network access had handed over when the last request's body was
    // last read.
    qint64 bytesReceived() const { return m_bytesReceived; }

    // The network access of the main thread, shared by every fetch.
    static QNetworkAccessManager *network();

private:
    // Takes what has arrived, up to the limit; reaching it ends the request as answered.
    void readBody();
    void finished();
    void fail(const QString &error);

    Answered m_answered;
    Failed m_failed;
    QNetworkAccessManager *m_access;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    qint64 m_bodyLimit = 0;
    qint64 m_bytesReceived = 0;
    int m_status = 0;
    QUrl m_answerUrl;
    QByteArray m_accept;
    bool m_followRedirects = true;
    QTimer m_deadline;
};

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
// body is collected as it arrives. An answer with any HTTP status is an answer; only a
// request that got no complete answer (refused, unresolved, TLS refused, closed
// mid-body, too many redirects, time limit) fails. Exactly one of the two outcomes is
// reported per started request, from the event loop, unless it was cancelled first.
class CHttpFetch : public QObject
{
public:
    using Answered = std::function<void(const QByteArray &body)>;
    using Failed = std::function<void(const QString &error)>;

    CHttpFetch(Answered answered, Failed failed);
    ~CHttpFetch() override;

    // Cancels any request in flight, then starts one.
    void start(const QUrl &url, std::chrono::milliseconds timeLimit);
    // Drops the request in flight and its body; nothing is reported for it.
    void cancel();
    bool isRunning() const { return m_reply != nullptr; }

    // The network access of the main thread, shared by every fetch.
    static QNetworkAccessManager *network();

private:
    void finished();
    void fail(const QString &error);

    Answered m_answered;
    Failed m_failed;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    QTimer m_deadline;
};

#pragma once

#include "CWhoisDelegate.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QThread>
#include <memory>
#include <optional>

// Fetches the whois record of a name or address over TCP port 43: one query line, and the
// answer is everything the server sends until it closes. Without a chosen server the
// default referral server (a setting, CUserDefaults::defaultWhoisServer) is asked first;
// when its answer names another server in a "refer:" line, that server is asked instead
// and only its answer is delivered (one level only). A server that sends nothing for
// CUserDefaults::whoisIdleTimeoutSeconds ends the query as a failed one. Resolution and
// the exchange block a thread of the engine's own; results reach the delegate on the
// thread that started the query.
//
// Usage, on the main thread: set _urlOrIPAddress, startWhoisWithDelegate, and
// cancelWhois (or destroy the engine) to stop listening.
class CWhoisWrapper
{
public:
    // Exchange result codes of queryWhoisServer.
    enum ResultCode {
        AnswerRead = 0,
        ResolveFailed = 1, // not produced by the exchange
        ConnectFailed = 2,
        QueryFailed = 3,
    };

    // An answer may not grow past this; a longer one ends the exchange as when memory for
    // it runs out, so a server that never stops sending cannot exhaust our memory.
    static constexpr qsizetype kMaxAnswerBytes = 4 * 1024 * 1024;

    CWhoisWrapper() = default;
    ~CWhoisWrapper();
    CWhoisWrapper(const CWhoisWrapper &) = delete;
    CWhoisWrapper &operator=(const CWhoisWrapper &) = delete;

    // False when _urlOrIPAddress is empty. Otherwise starts the query on a new engine
    // thread and gives true; whoisServer, when not empty, is asked directly. A query still
    // under way is cancelled first.
    bool startWhoisWithDelegate(CWhoisDelegate *delegate, const QString &whoisServer = QString());
    // Detaches the delegate and stops the engine thread's work: a pending exchange is
    // abandoned at once, a resolution in progress when it returns. Nothing reaches the
    // delegate afterwards.
    void cancelWhois();

    // One whois exchange with the server at address (a sockaddr_in or sockaddr_in6 as the
    // resolver gave it), on port 43. The whole query is sent, however long, followed by
    // "\r\n". On AnswerRead *answer holds every byte received. A receive error ends the
    // exchange with QueryFailed, like a send error, and so do idleSeconds without any
    // data (0: wait as long as the server keeps the connection). A write to cancelFd (an
    // eventfd, or -1 for none) abandons the exchange with QueryFailed.
    static int queryWhoisServer(const QByteArray &address, const QByteArray &query, QByteArray *answer,
                                int cancelFd = -1, int idleSeconds = 0);
    // The text that stands for a result code when there is no answer text.
    static QString textForResultCode(int code);
    // The server named by the first line of answer that holds "refer:" in any letter case:
    // that line without its first six characters, trimmed. Nothing when no line has it.
    static std::optional<QString> referredServerInAnswer(const QString &answer);
    // The answer bytes as text: UTF-8 when they are valid UTF-8, else Latin-1, which many
    // registries still send and which every byte sequence is, read as its superset
    // Windows-1252 (0x80-0x9F: "€", "“", "–" and the like rather than control codes).
    static QString textOfAnswer(const QByteArray &answer);

    // Whether the result now being delivered stands for a failed query (the server could
    // not be resolved, connected to or queried, or sent nothing) rather than for the
    // server's answer.
    bool queryFailed() const { return m_queryFailed; }

    // The query, as the user typed it (trimmed); set before starting.
    QString _urlOrIPAddress;
    // The engine thread of the current query; null once it has ended.
    QPointer<QThread> _subThread;

private:
    // What the engine thread of one query owns (see the source).
    struct Run;
    static void runWhois(const std::shared_ptr<Run> &run, CWhoisWrapper *engine);

    CWhoisDelegate *_delegate = nullptr;
    std::shared_ptr<Run> m_run;
    bool m_queryFailed = false;
};

#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// Resolves one host name (or numeric address) with getaddrinfo on a helper thread and
// hands the result to the event loop of the thread that owns context, which must outlive
// the lookup object. The helper thread may outlive the lookup; once cancel() has
// returned or the lookup is gone, the completion is not called.
class CAsyncHostLookup
{
public:
    struct Result
    {
        int failure = 0;               // the getaddrinfo (EAI_*) code; 0 when it resolved
        QList<QByteArray> addresses;   // socket addresses, in the resolver's order
    };
    using Completion = std::function<void(const Result &)>;

    CAsyncHostLookup(const QString &host, QObject *context, Completion completion);
    ~CAsyncHostLookup();
    CAsyncHostLookup(const CAsyncHostLookup &) = delete;
    CAsyncHostLookup &operator=(const CAsyncHostLookup &) = delete;

    void cancel();

    // A numeric address (IPv4 or IPv6) as a socket address, resolved at once without a
    // thread or the network; nothing for a name, which needs the lookup.
    static std::optional<QByteArray> numericAddress(const QString &host);

private:
    struct Shared;
    static void deliver(const std::shared_ptr<Shared> &shared, const Result &result);

    std::shared_ptr<Shared> m_shared;
};

#include "CAsyncHostLookup.h"

#include <mutex>
#include <netdb.h>
#include <sys/socket.h>
#include <system_error>
#include <thread>

struct CAsyncHostLookup::Shared
{
    std::mutex mutex;
    QObject *context = nullptr;   // outlives the lookup object, which clears completion
    Completion completion;   // cleared by cancel
};

namespace {

CAsyncHostLookup::Result resolve(const QByteArray &host, int flags = 0)
{
    CAsyncHostLookup::Result result;
    addrinfo hints {};
    hints.ai_flags = flags;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo *entries = nullptr;
    result.failure = ::getaddrinfo(host.constData(), nullptr, &hints, &entries);
    if (result.failure != 0)
        return result;
    for (const addrinfo *entry = entries; entry; entry = entry->ai_next)
        result.addresses.append(QByteArray(reinterpret_cast<const char *>(entry->ai_addr), qsizetype(entry->ai_addrlen)));
    ::freeaddrinfo(entries);
    return result;
}

} // namespace

// Posted under the lock, so cancel() either comes first or waits until it is queued;
// the queued call looks again, since cancel() may still come before it runs.
void CAsyncHostLookup::deliver(const std::shared_ptr<Shared> &shared, const Result &result)
{
    std::lock_guard<std::mutex> guard(shared->mutex);
    if (!shared->completion || !shared->context)
        return;
    QMetaObject::invokeMethod(
        shared->context,
        [shared, result] {
            Completion completion;
            {
                std::lock_guard<std::mutex> guard(shared->mutex);
                completion.swap(shared->completion);
            }
            if (completion)
                completion(result);
        },
        Qt::QueuedConnection);
}

CAsyncHostLookup::CAsyncHostLookup(const QString &host, QObject *context, Completion completion)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->context = context;
    m_shared->completion = std::move(completion);
    // A numeric address needs no resolver, so no thread: its answer is queued at once
    // (a sweep of a block would otherwise start a thread per probe).
    if (const Result numeric = resolve(host.toUtf8(), AI_NUMERICHOST); numeric.failure == 0) {
        deliver(m_shared, numeric);
        return;
    }
    try {
        std::thread([shared = m_shared, name = host.toUtf8()] { deliver(shared, resolve(name)); }).detach();
    } catch (const std::system_error &) {
        // No thread for it: fail the way a resolver failure would, still on the loop.
        Result failed;
        failed.failure = EAI_SYSTEM;
        deliver(m_shared, failed);
    }
}

std::optional<QByteArray> CAsyncHostLookup::numericAddress(const QString &host)
{
    const Result result = resolve(host.toUtf8(), AI_NUMERICHOST);
    if (result.failure != 0 || result.addresses.isEmpty())
        return std::nullopt;
    return result.addresses.constFirst();
}

CAsyncHostLookup::~CAsyncHostLookup()
{
    cancel();
}

void CAsyncHostLookup::cancel()
{
    std::lock_guard<std::mutex> guard(m_shared->mutex);
    m_shared->completion = nullptr;
}

#include "SignalNotifier.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The pipe each signal is written to plus one (0: none), read by the handler: an atomic
// int is lock-free, so reading it inside a signal handler is safe.
std::atomic<int> g_writeEnd[NSIG];
static_assert(std::atomic<int>::is_always_lock_free);

void onSignal(int number)
{
    const int savedErrno = errno;
    const int fd = g_writeEnd[number].load(std::memory_order_relaxed) - 1;
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(number);
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

struct SignalNotifier::Previous
{
    int number;
    int writeEnd;
    struct sigaction action;
};

SignalNotifier::SignalNotifier(std::initializer_list<int> signalNumbers, std::function<void(int)> handler)
    : m_handler(std::move(handler))
{
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(m_pipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &SignalNotifier::drain);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : signalNumbers) {
        Previous previous{number, g_writeEnd[number].exchange(m_pipe[1] + 1), {}};
        ::sigaction(number, &action, &previous.action);
        m_previous.push_back(previous);
    }
}

SignalNotifier::~SignalNotifier()
{
    for (auto it = m_previous.rbegin(); it != m_previous.rend(); ++it) {
        ::sigaction(it->number, &it->action, nullptr);
        g_writeEnd[it->number].store(it->writeEnd);
    }
    m_notifier.reset();
    for (const int fd : m_pipe) {
        if (fd >= 0)
            ::close(fd);
    }
}

void SignalNotifier::drain()
{
    unsigned char byte;
    while (::read(m_pipe[0], &byte, 1) == 1)
        m_handler(byte);
}

#include "ServiceNotifier.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The socket's address from NOTIFY_SOCKET: a path, or "@name" in the abstract namespace.
QByteArray socketAddress()
{
    const QByteArray name = qgetenv("NOTIFY_SOCKET");
    sockaddr_un address = {};
    if ((!name.startsWith('/') && !name.startsWith('@')) || size_t(name.size()) > sizeof address.sun_path)
        return {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    if (name.startsWith('@'))
        address.sun_path[0] = '\0';
    const qsizetype length = qsizetype(offsetof(sockaddr_un, sun_path)) + name.size()
        + (name.startsWith('/') && size_t(name.size()) < sizeof address.sun_path ? 1 : 0);
    return QByteArray(reinterpret_cast<const char *>(&address), length);
}

// WATCHDOG_USEC in milliseconds when it is meant for this process, else 0.
qint64 watchdogMilliseconds()
{
    bool isNumber = false;
    const qulonglong microseconds = qgetenv("WATCHDOG_USEC").toULongLong(&isNumber);
    const QByteArray pid = qgetenv("WATCHDOG_PID");
    if (!isNumber || microseconds == 0 || (!pid.isEmpty() && pid.toLongLong() != ::getpid()))
        return 0;
    return qint64(std::max<qulonglong>(microseconds / 1000, 1));
}

} // namespace

ServiceNotifier::ServiceNotifier() : m_address(socketAddress())
{
    if (m_address.isEmpty())
        return;
    m_socket = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    m_watchdogMs = ::watchdogMilliseconds();
    if (m_socket < 0 || m_watchdogMs == 0)
        return;
    connect(&m_watchdog, &QTimer::timeout, this, [this] { notify("WATCHDOG=1"); });
    m_watchdog.start(std::chrono::milliseconds(std::max<qint64>(m_watchdogMs / 2, 1)));
}

ServiceNotifier::~ServiceNotifier()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

bool ServiceNotifier::notify(const QByteArray &state) const
{
    if (m_socket < 0)
        return false;
    const ssize_t sent = ::sendto(m_socket, state.constData(), size_t(state.size()), MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr *>(m_address.constData()),
                                  socklen_t(m_address.size()));
    return sent == ssize_t(state.size());
}

#pragma once

#include <QByteArray>
#include <QString>
#include <arpa/inet.h>
#include <atomic>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

// A whois server on port 43 of one address, serving one connection after another on a
// thread of its own, in the network namespace of the thread that made it. It records each
// request line and then answers at once, holds the connection until released (then
// answers) or until the client goes away, or sends without end.
class WhoisServer
{
public:
    enum class Mode { Answer, Hold, Endless };

    WhoisServer(const QString &address, const QByteArray &answer, Mode mode = Mode::Answer)
        : m_answer(answer), m_mode(mode), m_stop(::eventfd(0, EFD_CLOEXEC)), m_release(::eventfd(0, EFD_CLOEXEC))
    {
        m_listener = listenOn(address);
        if (m_listener >= 0)
            m_thread = std::thread([this] { serve(); });
    }
    ~WhoisServer()
    {
        signal(m_stop);
        if (m_thread.joinable())
            m_thread.join();
        if (m_listener >= 0)
            ::close(m_listener);
        ::close(m_stop);
        ::close(m_release);
    }
    WhoisServer(const WhoisServer &) = delete;
    WhoisServer &operator=(const WhoisServer &) = delete;

    bool listening() const { return m_listener >= 0; }
    std::vector<QByteArray> requests() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_requests;
    }
    // A held connection (now or the next one) gets the answer.
    void release() { signal(m_release); }
    // The client closed (or reset) a connection the server was still holding or sending on.
    bool clientWentAway() const { return m_clientWentAway; }
    qint64 bytesSent() const { return m_sent; }

private:
    enum class Event { Ready, Released, Stopped };

    static void signal(int eventFd)
    {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(eventFd, &one, sizeof one);
    }

    static int listenOn(const QString &address)
    {
        sockaddr_storage storage {};
        socklen_t length = 0;
        const QByteArray text = address.toLatin1();
        auto *ipv4 = reinterpret_cast<sockaddr_in *>(&storage);
        auto *ipv6 = reinterpret_cast<sockaddr_in6 *>(&storage);
        if (::inet_pton(AF_INET, text.constData(), &ipv4->sin_addr) == 1) {
            ipv4->sin_family = AF_INET;
            ipv4->sin_port = htons(43);
            length = sizeof *ipv4;
        } else if (::inet_pton(AF_INET6, text.constData(), &ipv6->sin6_addr) == 1) {
            ipv6->sin6_family = AF_INET6;
            ipv6->sin6_port = htons(43);
            length = sizeof *ipv6;
        } else {
            return -1;
        }
        const int fd = ::socket(storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&storage), length) < 0 || ::listen(fd, 8) < 0) {
            if (fd >= 0)
                ::close(fd);
            return -1;
        }
        return fd;
    }

    // Waits for events on fd, for a release when asked to, or for the stop.
    Event wait(int fd, short events, bool releasable = false) const
    {
        pollfd fds[3] = { { fd, events, 0 }, { m_stop, POLLIN, 0 }, { m_release, POLLIN, 0 } };
        while (::poll(fds, releasable ? 3 : 2, -1) < 0) {
        }
        if (fds[1].revents != 0)
            return Event::Stopped;
        if (releasable && fds[2].revents != 0) {
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t read = ::read(m_release, &count, sizeof count);
            return Event::Released;
        }
        return Event::Ready;
    }

    void serve()
    {
        while (wait(m_listener, POLLIN) == Event::Ready) {
            const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            handle(connection);
            ::close(connection);
        }
    }

    void handle(int connection)
    {
        QByteArray request;
        char buffer[4096];
        while (!request.contains("\r\n") && wait(connection, POLLIN) == Event::Ready) {
            const ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
            if (count <= 0)
                break;
            request.append(buffer, count);
        }
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_requests.push_back(request);
        }
        switch (m_mode) {
        case Mode::Answer:
            sendAll(connection, m_answer);
            break;
        case Mode::Hold:
            hold(connection);
            break;
        case Mode::Endless: {
            const QByteArray chunk(64 * 1024, 'w');
            while (!m_clientWentAway && wait(connection, POLLOUT) == Event::Ready)
                m_clientWentAway = !sendAll(connection, chunk);
            break;
        }
        }
    }

    void hold(int connection)
    {
        char buffer[4096];
        for (;;) {
            switch (wait(connection, POLLIN, true)) {
            case Event::Stopped:
                return;
            case Event::Released:
                sendAll(connection, m_answer);
                return;
            case Event::Ready:
                if (::recv(connection, buffer, sizeof buffer, 0) <= 0) {
                    m_clientWentAway = true;
                    return;
                }
            }
        }
    }

    bool sendAll(int connection, const QByteArray &data)
    {
        qsizetype done = 0;
        while (done < data.size()) {
            const ssize_t count = ::send(connection, data.constData() + done, size_t(data.size() - done), MSG_NOSIGNAL);
            if (count <= 0)
                return false;
            done += count;
            m_sent += count;
        }
        return true;
    }

    const QByteArray m_answer;
    const Mode m_mode;
    const int m_stop;
    const int m_release;
    int m_listener = -1;
    mutable std::mutex m_mutex;
    std::vector<QByteArray> m_requests;
    std::atomic<bool> m_clientWentAway { false };
    std::atomic<qint64> m_sent { 0 };
    std::thread m_thread;
};

#include "RawIcmpBroker.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <linux/capability.h>
#include <mutex>
#include <netinet/in.h>
#include <sys/auxv.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

int g_channel = -1;
std::mutex g_channelMutex;

// The broker's answer: 0 and the socket, or an errno value and no socket.
bool sendAnswer(int channel, int error, int fd)
{
    iovec data { &error, sizeof error };
    msghdr message {};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof fd)] {};
    if (fd >= 0) {
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        cmsghdr *header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof fd);
        std::memcpy(CMSG_DATA(header), &fd, sizeof fd);
    }
    return ::sendmsg(channel, &message, MSG_NOSIGNAL) == ssize_t(sizeof error);
}

int receiveAnswer(int channel)
{
    int error = 0;
    iovec data { &error, sizeof error };
    msghdr message {};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] {};
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    if (::recvmsg(channel, &message, MSG_CMSG_CLOEXEC) != ssize_t(sizeof error)) {
        errno = EPERM;
        return -1;
    }
    const cmsghdr *header = CMSG_FIRSTHDR(&message);
    if (error != 0 || !header || header->cmsg_type != SCM_RIGHTS) {
        errno = error != 0 ? error : EPERM;
        return -1;
    }
    int fd = -1;
    std::memcpy(&fd, CMSG_DATA(header), sizeof fd);
    return fd;
}

// The broker's life: one raw ICMP socket per request, until the program closes its end.
[[noreturn]] void serve(int channel)
{
    // A Ctrl-C or hang-up meant for the program; the broker ends with the channel.
    ::signal(SIGINT, SIG_IGN);
    ::signal(SIGHUP, SIG_IGN);
    for (;;) {
        int family = 0;
        if (::recv(channel, &family, sizeof family, 0) != ssize_t(sizeof family))
            ::_exit(0);
        int fd = -1;
        int error = EAFNOSUPPORT;
        if (family == AF_INET || family == AF_INET6) {
            fd = ::socket(family, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC,
                          family == AF_INET6 ? IPPROTO_ICMPV6 : IPPROTO_ICMP);
            error = fd < 0 ? errno : 0;
        }
        const bool sent = sendAnswer(channel, error, fd);
        if (fd >= 0)
            ::close(fd);
        if (!sent)
            ::_exit(0);
    }
}

// Empties the permitted, effective and inheritable sets: nothing can raise a capability again.
bool dropAllCapabilities()
{
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] {};
    return ::syscall(SYS_capset, &header, none) == 0;
}

} // namespace

void RawIcmpBroker::startIfPrivileged()
{
    if (::getauxval(AT_SECURE) == 0)
        return;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) == 0) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(ends[0]);
            serve(ends[1]);
        }
        ::close(ends[1]);
        if (pid > 0)
            g_channel = ends[0];
        else
            ::close(ends[0]);
    }
    // Never run on holding them.
    if (!dropAllCapabilities()) {
        static const char message[] = "cannot drop the capabilities this program was started with\n";
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, message, sizeof message - 1);
        ::_exit(127);
    }
}

int RawIcmpBroker::openSocket(int family)
{
    std::lock_guard lock(g_channelMutex);
    if (g_channel < 0 || ::send(g_channel, &family, sizeof family, MSG_NOSIGNAL) != ssize_t(sizeof family)) {
        errno = EPERM;
        return -1;
    }
    return receiveAnswer(g_channel);
}

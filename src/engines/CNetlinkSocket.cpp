#include "CNetlinkSocket.h"

#include <cstring>
#include <linux/netlink.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

constexpr int kAnswerBufferSize = 64 * 1024;   // more than the kernel puts in one dump read
constexpr int kAnswerTimeoutSeconds = 5;       // the kernel answers at once; this only bounds a fault

void appendAligned(QByteArray &bytes, const void *data, int length)
{
    bytes.append(static_cast<const char *>(data), length);
    bytes.append(NLMSG_ALIGN(length) - length, '\0');
}

CNetlinkAttributes parseAttributes(const char *data, int length)
{
    CNetlinkAttributes found;
    while (length >= int(sizeof(nlattr))) {
        nlattr header;
        std::memcpy(&header, data, sizeof header);
        if (header.nla_len < sizeof header || int(header.nla_len) > length)
            break;
        found.insert(header.nla_type & NLA_TYPE_MASK,
                     QByteArray(data + NLA_HDRLEN, int(header.nla_len) - NLA_HDRLEN));
        const int step = qMin<int>(NLA_ALIGN(header.nla_len), length);
        data += step;
        length -= step;
    }
    return found;
}

} // namespace

CNetlinkRequest::CNetlinkRequest(uint16_t type, uint16_t flags, const QByteArray &fixedHeader)
    : m_type(type), m_flags(flags)
{
    appendAligned(m_body, fixedHeader.constData(), int(fixedHeader.size()));
}

void CNetlinkRequest::addAttribute(uint16_t type, const void *data, int length)
{
    nlattr header {};
    header.nla_len = uint16_t(NLA_HDRLEN + length);
    header.nla_type = type;
    appendAligned(m_body, &header, NLA_HDRLEN);
    appendAligned(m_body, data, length);
}

CNetlinkSocket::CNetlinkSocket(int protocol)
    : m_buffer(new char[kAnswerBufferSize])
{
    m_fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, protocol);
    if (m_fd < 0)
        return;
    const timeval timeout {kAnswerTimeoutSeconds, 0};
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_nl local {};
    local.nl_family = AF_NETLINK;
    if (::bind(m_fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

CNetlinkSocket::~CNetlinkSocket()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CNetlinkSocket::exchange(const CNetlinkRequest &request, const std::function<void(const nlmsghdr &)> &handle)
{
    if (m_fd < 0)
        return false;
    nlmsghdr header {};
    header.nlmsg_len = uint32_t(NLMSG_HDRLEN + request.body().size());
    header.nlmsg_type = request.type();
    header.nlmsg_flags = uint16_t(NLM_F_REQUEST | NLM_F_ACK | request.flags());
    header.nlmsg_seq = ++m_sequence;
    QByteArray message(reinterpret_cast<const char *>(&header), NLMSG_HDRLEN);
    message += request.body();

    sockaddr_nl kernel {};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(m_fd, message.constData(), size_t(message.size()), 0, reinterpret_cast<sockaddr *>(&kernel),
                 sizeof kernel) != message.size())
        return false;
    Answer answer = Answer::More;
    while (answer == Answer::More)
        answer = readAnswers(handle);
    return answer == Answer::Done;
}

// One read: every message of our request in it goes to handle; the end of a dump, an
// acknowledgement or an error ends the exchange.
CNetlinkSocket::Answer CNetlinkSocket::readAnswers(const std::function<void(const nlmsghdr &)> &handle)
{
    char *buffer = m_buffer.get();
    sockaddr_nl sender {};
    socklen_t senderLength = sizeof sender;
    const ssize_t received = ::recvfrom(m_fd, buffer, kAnswerBufferSize, 0, reinterpret_cast<sockaddr *>(&sender),
                                        &senderLength);
    if (received < 0)
        return Answer::Failed;
    if (sender.nl_pid != 0)
        return Answer::More;
    int length = int(received);
    for (auto *message = reinterpret_cast<const nlmsghdr *>(buffer); NLMSG_OK(message, length);
         message = NLMSG_NEXT(message, length)) {
        if (message->nlmsg_seq != m_sequence)
            continue;
        if (message->nlmsg_type == NLMSG_DONE)
            return Answer::Done;
        if (message->nlmsg_type == NLMSG_ERROR) {
            if (message->nlmsg_len < NLMSG_LENGTH(sizeof(nlmsgerr)))
                return Answer::Failed;
            const auto *error = static_cast<const nlmsgerr *>(NLMSG_DATA(message));
            return error->error == 0 ? Answer::Done : Answer::Failed;
        }
        handle(*message);
    }
    return Answer::More;
}

CNetlinkAttributes CNetlinkSocket::attributes(const nlmsghdr &message, int fixedHeaderLength)
{
    const int offset = NLMSG_HDRLEN + NLMSG_ALIGN(fixedHeaderLength);
    if (int(message.nlmsg_len) < offset)
        return {};
    return parseAttributes(reinterpret_cast<const char *>(&message) + offset, int(message.nlmsg_len) - offset);
}

CNetlinkAttributes CNetlinkSocket::attributes(const QByteArray &payload)
{
    return parseAttributes(payload.constData(), int(payload.size()));
}

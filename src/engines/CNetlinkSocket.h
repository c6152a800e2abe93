#pragma once

#include <QByteArray>
#include <QHash>
#include <cstdint>
#include <functional>
#include <memory>

struct nlmsghdr;

// One netlink request: the message type and flags, the family's fixed header and the
// attributes behind it.
class CNetlinkRequest
{
public:
    // The family's fixed header given as its struct (rtmsg, ndmsg, genlmsghdr).
    template <typename FixedHeader>
    CNetlinkRequest(uint16_t type, uint16_t flags, const FixedHeader &fixedHeader)
        : CNetlinkRequest(type, flags, QByteArray(reinterpret_cast<const char *>(&fixedHeader), sizeof fixedHeader))
    {
    }

    void addAttribute(uint16_t type, const void *data, int length);
    uint16_t type() const { return m_type; }
    uint16_t flags() const { return m_flags; }
    const QByteArray &body() const { return m_body; }

private:
    CNetlinkRequest(uint16_t type, uint16_t flags, const QByteArray &fixedHeader);

    uint16_t m_type;
    uint16_t m_flags;
    QByteArray m_body;
};

// The attributes of one answer by type (without the nested and byte-order bits), each
// as its payload bytes. A later attribute of the same type replaces an earlier one.
using CNetlinkAttributes = QHash<uint16_t, QByteArray>;

// A netlink socket to the kernel for one request and its answers, read without
// privileges: routes and neighbours (NETLINK_ROUTE) or a generic family such as
// nl80211 (NETLINK_GENERIC).
class CNetlinkSocket
{
public:
    explicit CNetlinkSocket(int protocol);
    ~CNetlinkSocket();
    CNetlinkSocket(const CNetlinkSocket &) = delete;
    CNetlinkSocket &operator=(const CNetlinkSocket &) = delete;

    // Sends the request and hands every answer message to handle, until the end of a
    // dump or the kernel's acknowledgement. False when the socket is not open, the
    // kernel refused the request, or an answer could not be read. Answers from anyone
    // but the kernel are ignored.
    bool exchange(const CNetlinkRequest &request, const std::function<void(const nlmsghdr &)> &handle);

    // The attributes of a message behind its fixed header of fixedHeaderLength bytes.
    static CNetlinkAttributes attributes(const nlmsghdr &message, int fixedHeaderLength);
    // The attributes held in one attribute's payload (a nested attribute).
    static CNetlinkAttributes attributes(const QByteArray &payload);

private:
    enum class Answer { More, Done, Failed };
    Answer readAnswers(const std::function<void(const nlmsghdr &)> &handle);

    std::unique_ptr<char[]> m_buffer;   // new[] aligns it for the message headers
    int m_fd = -1;
    uint32_t m_sequence = 0;
};

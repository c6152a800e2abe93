#include "CWhoisWrapper.h"

#include "Common/Logging.h"
#include "CRunDelivery.h"
#include "platform/CUserDefaults.h"

#include <QDeadlineTimer>
#include <QStringDecoder>
#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr quint16 kWhoisPort = 43;
constexpr int kReadPieceSize = 1500;

const char kResolveFailedText[] = "Failed to resolve Whois server.";

// What Windows-1252 puts at 0x80-0x9F; its five unused places keep their control code.
constexpr char16_t kWindows1252At80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Closes a descriptor when it goes out of scope.
struct FileDescriptor
{
    explicit FileDescriptor(int value) : fd(value) {}
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int fd;
};

// Waits until fd has one of events (true), or cancelFd (when given) has been written to,
// or seconds (when not 0) have passed (false). An error of poll itself counts as ready:
// the socket call that follows reports it.
bool waitUnlessCancelled(int fd, short events, int cancelFd, int seconds = 0)
{
    const QDeadlineTimer deadline = seconds > 0 ? QDeadlineTimer(std::chrono::seconds(seconds))
                                                : QDeadlineTimer(QDeadlineTimer::Forever);
    pollfd fds[2] = { { fd, events, 0 }, { cancelFd, POLLIN, 0 } };
    const nfds_t count = cancelFd >= 0 ? 2 : 1;
    int ready;
    while ((ready = ::poll(fds, count, deadline.isForever() ? -1 : int(deadline.remainingTime()))) < 0) {
        if (errno != EINTR)
            return true;
    }
    return ready > 0 && (count == 1 || fds[1].revents == 0);
}

// The first resolved address of server that is at least as large as a sockaddr_in
// (16 bytes), of any family; empty when there is none.
QByteArray resolveServer(const QString &server)
{
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *results = nullptr;
    if (::getaddrinfo(server.toUtf8().constData(), nullptr, &hints, &results) != 0)
        return {};
    QByteArray address;
    for (const addrinfo *entry = results; entry; entry = entry->ai_next) {
        if (entry->ai_addr && entry->ai_addrlen >= 16) {
            address = QByteArray(reinterpret_cast<const char *>(entry->ai_addr), int(entry->ai_addrlen));
            break;
        }
    }
    ::freeaddrinfo(results);
    return address;
}

// The destination of an exchange: the address on the whois port. An IPv4 address gives an
// IPv4 socket address, any other an IPv6 one (keeping a link-local address's scope).
bool whoisDestination(const QByteArray &address, sockaddr_storage *destination, socklen_t *length)
{
    *destination = {};
    sa_family_t family = AF_UNSPEC;
    if (address.size() >= int(sizeof(sa_family_t)))
        std::memcpy(&family, address.constData() + offsetof(sockaddr, sa_family), sizeof family);
    if (family == AF_INET && address.size() >= int(sizeof(sockaddr_in))) {
        auto *ipv4 = reinterpret_cast<sockaddr_in *>(destination);
        std::memcpy(ipv4, address.constData(), sizeof(sockaddr_in));
        ipv4->sin_port = htons(kWhoisPort);
        *length = sizeof(sockaddr_in);
        return true;
    }
    if (family == AF_INET6 && address.size() >= int(sizeof(sockaddr_in6))) {
        auto *ipv6 = reinterpret_cast<sockaddr_in6 *>(destination);
        std::memcpy(ipv6, address.constData(), sizeof(sockaddr_in6));
        ipv6->sin6_port = htons(kWhoisPort);
        *length = sizeof(sockaddr_in6);
        return true;
    }
    return false;
}

} // namespace

// One query's own state. The engine thread holds it for as long as it runs, so the engine
// may go away in the meantime; cancelWhois writes to cancel.
struct CWhoisWrapper::Run
{
    QByteArray query;
    // The server to ask: the user's choice or a referred one; empty when neither.
    QString whoisServer;
    QString defaultWhoisServer;
    int idleSeconds = 0;
    CRunDelivery delivery;
    FileDescriptor cancel { ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK) };
};

CWhoisWrapper::~CWhoisWrapper()
{
    cancelWhois();
}

bool CWhoisWrapper::startWhoisWithDelegate(CWhoisDelegate *delegate, const QString &whoisServer)
{
    if (_urlOrIPAddress.isEmpty())
        return false;
    cancelWhois();
    _delegate = delegate;
    m_run = std::make_shared<Run>();
    m_run->query = _urlOrIPAddress.toUtf8();
    m_run->whoisServer = whoisServer;
    m_run->defaultWhoisServer = CUserDefaults::defaultWhoisServer();
    m_run->idleSeconds = CUserDefaults::whoisIdleTimeoutSeconds();
    qCDebug(lcWhois) << "asking" << (whoisServer.isEmpty() ? m_run->defaultWhoisServer : whoisServer)
                     << "about" << _urlOrIPAddress;
    _subThread = QThread::create(&CWhoisWrapper::runWhois, m_run, this);
    QObject::connect(_subThread, &QThread::finished, _subThread, &QObject::deleteLater);
    _subThread->start();
    return true;
}

void CWhoisWrapper::cancelWhois()
{
    _delegate = nullptr;
    if (!m_run)
        return;
    m_run->delivery.cancel();
    // Wakes an exchange that waits on its socket; an eventfd write does not fail here.
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_run->cancel.fd, &one, sizeof one);
    m_run.reset();
    _subThread = nullptr;
}

// The engine thread. engine is touched only inside delivered calls, which run on the
// starting thread and never after cancelWhois, which the destructor calls.
void CWhoisWrapper::runWhois(const std::shared_ptr<Run> &run, CWhoisWrapper *engine)
{
    const auto deliver = [&](const QString &result, bool failed = false) {
        run->delivery.post([engine, result, failed] {
            engine->m_queryFailed = failed;
            if (engine->_delegate)
                engine->_delegate->CWhoisGetResult(engine, result);
        });
        run->delivery.post([engine] {
            if (engine->_delegate)
                engine->_delegate->CWhoisQueryEnd(engine);
        });
    };

    // A chosen server is asked directly; otherwise the default server, whose answer may
    // refer to another server, which is then asked directly in its place.
    bool direct = !run->whoisServer.isEmpty();
    bool referred = false;
    for (;;) {
        const QString server = direct ? run->whoisServer : run->defaultWhoisServer;
        run->delivery.post([engine, server, referred] {
            if (engine->_delegate)
                engine->_delegate->CWhoisAskServer(engine, server, referred);
        });
        const QByteArray address = resolveServer(server);
        if (run->delivery.isCancelled())
            return;
        if (address.isEmpty()) {
            deliver(QString::fromLatin1(kResolveFailedText), true);
            return;
        }
        QByteArray answer;
        const int code = queryWhoisServer(address, run->query, &answer, run->cancel.fd, run->idleSeconds);
        if (run->delivery.isCancelled())
            return;
        if (code != AnswerRead) {
            deliver(textForResultCode(code), true);
            return;
        }
        // A server that closes without a word is told apart from an answer.
        if (answer.isEmpty()) {
            deliver(textForResultCode(AnswerRead), true);
            return;
        }
        const QString text = textOfAnswer(answer);
        if (!direct) {
            // A referral back to the server just asked would only fetch the same answer.
            const std::optional<QString> referredServer = referredServerInAnswer(text);
            if (referredServer && referredServer->compare(run->defaultWhoisServer, Qt::CaseInsensitive) != 0) {
                run->whoisServer = *referredServer;
                direct = true;
                referred = true;
                continue;
            }
        }
        deliver(text);
        return;
    }
}

int CWhoisWrapper::queryWhoisServer(const QByteArray &address, const QByteArray &query, QByteArray *answer,
                                    int cancelFd, int idleSeconds)
{
    answer->clear();
    sockaddr_storage destination;
    socklen_t destinationLength = 0;
    if (!whoisDestination(address, &destination, &destinationLength)) {
        errno = EAFNOSUPPORT;
        qCWarning(lcWhois, "connect failed: %s", std::strerror(errno));
        return ConnectFailed;
    }

    // Non-blocking underneath so that a cancel can end any wait; the system's own
    // connection time-out still applies.
    FileDescriptor socket(::socket(destination.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.fd < 0) {
        qCWarning(lcWhois, "connect failed: %s", std::strerror(errno));
        return ConnectFailed;
    }
    if (::connect(socket.fd, reinterpret_cast<const sockaddr *>(&destination), destinationLength) < 0) {
        if (errno != EINPROGRESS) {
            qCWarning(lcWhois, "connect failed: %s", std::strerror(errno));
            return ConnectFailed;
        }
        if (!waitUnlessCancelled(socket.fd, POLLOUT, cancelFd))
            return QueryFailed;
        int error = 0;
        socklen_t errorLength = sizeof error;
        if (::getsockopt(socket.fd, SOL_SOCKET, SO_ERROR, &error, &errorLength) < 0)
            error = errno;
        if (error != 0) {
            errno = error;
            qCWarning(lcWhois, "connect failed: %s", std::strerror(errno));
            return ConnectFailed;
        }
    }

    // A query longer than one request line is sent whole rather than cut short: a server
    // answers a cut query about the wrong thing, and the line has no length limit of its
    // own.
    const QByteArray request = query + "\r\n";
    qsizetype sent = 0;
    while (sent < request.size()) {
        const ssize_t count = ::send(socket.fd, request.constData() + sent, size_t(request.size() - sent), MSG_NOSIGNAL);
        if (count >= 0) {
            sent += count;
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            qCWarning(lcWhois, "send failed: %s", std::strerror(errno));
            return QueryFailed;
        }
        if (!waitUnlessCancelled(socket.fd, POLLOUT, cancelFd))
            return QueryFailed;
    }

    char piece[kReadPieceSize];
    for (;;) {
        // A server that holds the connection without sending would keep us here for good.
        if (!waitUnlessCancelled(socket.fd, POLLIN, cancelFd, idleSeconds))
            return QueryFailed;
        const ssize_t count = ::recv(socket.fd, piece, sizeof piece, 0);
        if (count == 0)
            break;
        if (count < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            // A broken answer is not shown as if it were whole.
            return QueryFailed;
        }
        // Past the limit the exchange ends exactly as when memory runs out.
        bool grown = answer->size() + count <= kMaxAnswerBytes;
        if (grown) {
            try {
                answer->append(piece, count);
            } catch (const std::bad_alloc &) {
                grown = false;
            }
        }
        if (!grown) {
            qCWarning(lcWhois, "realloc failed");
            answer->clear();
            answer->squeeze();
            return QueryFailed;
        }
    }
    std::fflush(stdout);
    return AnswerRead;
}

QString CWhoisWrapper::textForResultCode(int code)
{
    switch (code) {
    case AnswerRead:
        return QStringLiteral("No whois data.");
    case ResolveFailed:
        return QStringLiteral("Failed To Resolve Domain Name.");
    case ConnectFailed:
        return QStringLiteral("Failed To Connect.");
    default:
        return QStringLiteral("Failed To Query.");
    }
}

std::optional<QString> CWhoisWrapper::referredServerInAnswer(const QString &answer)
{
    // Lines end at any line terminator: CR, LF, CR LF, NEL, LINE and PARAGRAPH SEPARATOR.
    qsizetype start = 0;
    while (start <= answer.size()) {
        qsizetype end = start;
        while (end < answer.size()) {
            const char16_t c = answer.at(end).unicode();
            if (c == u'\n' || c == u'\r' || c == u'\u0085' || c == u'\u2028' || c == u'\u2029')
                break;
            ++end;
        }
        const QStringView line = QStringView(answer).sliced(start, end - start);
        if (line.contains(u"refer:", Qt::CaseInsensitive))
            return line.sliced(std::min<qsizetype>(6, line.size())).trimmed().toString();
        if (end < answer.size() && answer.at(end) == u'\r' && end + 1 < answer.size() && answer.at(end + 1) == u'\n')
            ++end;
        start = end + 1;
    }
    return std::nullopt;
}

QString CWhoisWrapper::textOfAnswer(const QByteArray &answer)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(answer);
    if (!decoder.hasError())
        return text;
    // Latin-1 has control codes at 0x80-0x9F that no answer means; there such servers
    // send Windows-1252's euro sign, typographic quotes and dashes.
    text = QString::fromLatin1(answer);
    for (QChar &character : text) {
        if (character.unicode() >= 0x80 && character.unicode() <= 0x9F)
            character = QChar(kWindows1252At80[character.unicode() - 0x80]);
    }
    return text;
}

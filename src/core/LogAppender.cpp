#include "LogAppender.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A few logs are written at once at most (a monitor in the background, a tool on
// screen); the least recently written is closed when one more is opened.
constexpr size_t kOpenFiles = 4;

struct OpenLog
{
    QString path;
    int fd = -1;
};

class OpenLogs
{
public:
    ~OpenLogs()
    {
        for (const OpenLog &log : m_logs)
            ::close(log.fd);
    }

    // The descriptor of an open log that is still in its folder, opened now if needed;
    // -1 when it cannot be opened. The most recent stays first.
    int descriptor(const QString &folder, const QString &path)
    {
        for (auto it = m_logs.begin(); it != m_logs.end(); ++it) {
            if (it->path != path)
                continue;
            struct stat status;
            if (::fstat(it->fd, &status) == 0 && status.st_nlink > 0) {
                std::rotate(m_logs.begin(), it, it + 1);
                return m_logs.front().fd;
            }
            ::close(it->fd);
            m_logs.erase(it);
            break;
        }
        QDir().mkpath(folder);
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return -1;
        if (m_logs.size() == kOpenFiles) {
            ::close(m_logs.back().fd);
            m_logs.pop_back();
        }
        m_logs.insert(m_logs.begin(), {path, fd});
        return fd;
    }

private:
    std::vector<OpenLog> m_logs;
};

bool writeAll(int fd, const char *bytes, qsizetype length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, size_t(length));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        length -= written;
    }
    return true;
}

} // namespace

bool LogAppender::append(const QString &folder, const QString &fileName, const QByteArray &bytes)
{
    static std::mutex mutex;
    static OpenLogs logs;
    const std::lock_guard lock(mutex);
    const int fd = logs.descriptor(folder, folder + u'/' + fileName);
    return fd >= 0 && writeAll(fd, bytes.constData(), bytes.size());
}

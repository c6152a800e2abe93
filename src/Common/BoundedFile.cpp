#include "BoundedFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

BoundedFile::Contents BoundedFile::read(const QString &path, qint64 maxSize, Links links)
{
    const auto refuse = [](const QString &why) { return Contents{std::nullopt, why}; };
    // Without O_NONBLOCK a FIFO would block the open.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == RefuseLinks ? O_NOFOLLOW : 0);
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0)
        return refuse(errno == ELOOP ? QStringLiteral("a link, not a file") : QString::fromLocal8Bit(std::strerror(errno)));
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(file.errorString());
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return refuse(QStringLiteral("not a regular file"));
    const QString tooLarge = QStringLiteral("larger than %1 bytes").arg(maxSize);
    if (info.st_size > maxSize)
        return refuse(tooLarge);
    // The file may grow while it is read: one byte more than the cap tells.
    QByteArray bytes = file.read(maxSize + 1);
    if (bytes.size() > maxSize)
        return refuse(tooLarge);
    if (file.error() != QFileDevice::NoError)
        return refuse(file.errorString());
    return {std::move(bytes), QString()};
}

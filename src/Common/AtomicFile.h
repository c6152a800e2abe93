#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/types.h>

// Replaces a file whole, so that a failed write never costs the old file: the bytes go
// to a temporary file beside it, which is flushed to the disk and renamed over the old
// one only when every write, the flush and the close succeeded. (QSaveFile can rename an
// empty temporary file into place when the disk fills up, because the flush inside its
// commit() does not count as a failed write.)
class AtomicFile
{
public:
    // Writes bytes as the whole new content of path (a link is followed to its file;
    // anything but a regular file there, a device or a folder, is refused).
    // The new file gets mode when given, else the old file's mode, else 0666 less the
    // umask. Returns an empty text on success, else what failed, naming the file.
    static QString replace(const QString &path, const QByteArray &bytes,
                           std::optional<mode_t> mode = std::nullopt);
};

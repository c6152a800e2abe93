#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Reads a file that came from outside whole, within bounds: only a regular file (not a
// device, a FIFO or a folder) of at most maxSize bytes, so that a planted link to
// /dev/zero or a huge file neither hangs nor fills the memory.
class BoundedFile
{
public:
    enum Links { FollowLinks, RefuseLinks };
    struct Contents
    {
        std::optional<QByteArray> bytes;   // nothing when the file was not read
        QString reason;                    // why not
    };
    static Contents read(const QString &path, qint64 maxSize, Links links);
};

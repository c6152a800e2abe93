#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// A folder whose new writes fail the ways users meet: a full disk (a small tmpfs mounted
// over the folder and filled to the last byte; mounting needs root) or a folder without
// write permission (which binds every user but root). Files written before fail() stay
// readable.
class FailingFolder
{
public:
    enum Kind { FullDisk, ReadOnly };

    // size: of the tmpfs of a full disk, as mount's "size=" option takes it.
    FailingFolder(Kind kind, const QString &folder, const QByteArray &size = "64k") : m_kind(kind), m_folder(folder)
    {
        QDir().mkpath(folder);
        if (kind == FullDisk && ::geteuid() == 0)
            m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=" + size) == 0;
    }
    ~FailingFolder()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
        if (m_kind == ReadOnly)
            ::chmod(QFile::encodeName(m_folder).constData(), 0755);
    }
    FailingFolder(const FailingFolder &) = delete;
    FailingFolder &operator=(const FailingFolder &) = delete;

    // Why this kind cannot be made here; empty when it can.
    QString skipReason() const
    {
        if (m_kind == FullDisk && ::geteuid() != 0)
            return QStringLiteral("mounting a full tmpfs needs root");
        if (m_kind == FullDisk && !m_mounted)
            return QStringLiteral("a tmpfs could not be mounted here");
        if (m_kind == ReadOnly && ::geteuid() == 0)
            return QStringLiteral("root writes into a read-only folder; the full-disk case covers root");
        return QString();
    }

    // From now on writes into the folder fail.
    bool fail()
    {
        if (m_kind == ReadOnly)
            return ::chmod(QFile::encodeName(m_folder).constData(), 0555) == 0;
        // A hidden filler takes every free block of the tmpfs.
        QFile filler(m_folder + QStringLiteral("/.filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        return filler.write("x", 1) != 1;
    }
    // Gives a full disk's space back.
    void drain() { QFile::remove(m_folder + QStringLiteral("/.filler")); }

private:
    Kind m_kind;
    QString m_folder;
    bool m_mounted = false;
};

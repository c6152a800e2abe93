#pragma once

#include "TempHome.h"

#include <QFile>
#include <cerrno>
#include <sys/mount.h>
#include <unistd.h>

// A test home on a small tmpfs of its own (root only: mounting needs it), which fill()
// fills to the last byte, as a full disk would be.
class FullDiskHomeTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        if (::geteuid() != 0)
            GTEST_SKIP() << "mounting a small tmpfs as the home needs root";
        ASSERT_EQ(::mount("tmpfs", QFile::encodeName(home()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                          "size=1m,mode=0700"), 0)
            << std::strerror(errno);
        m_mounted = true;
    }
    void TearDown() override
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(home()).constData(), MNT_DETACH);
        TempHomeTest::TearDown();
    }

    // Takes every free byte with a ballast file.
    void fill()
    {
        QFile ballast(home() + "/ballast");
        ASSERT_TRUE(ballast.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray page(4096, 'x');
        while (ballast.write(page) == page.size()) {
        }
        while (ballast.write("x", 1) == 1) {
        }
    }
    // Gives the space back.
    void drain() { QFile::remove(home() + "/ballast"); }

private:
    bool m_mounted = false;
};

#pragma once

#include "FailingFolder.h"
#include "TempHome.h"

#include <memory>

// A test home on a small tmpfs of its own (root only: mounting needs it), which fill()
// fills to the last byte, as a full disk would be.
class FullDiskHomeTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        m_disk = std::make_unique<FailingFolder>(FailingFolder::FullDisk, home(), "1m");
        if (const QString reason = m_disk->skipReason(); !reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
    }
    void TearDown() override
    {
        m_disk.reset();
        TempHomeTest::TearDown();
    }

    void fill() { ASSERT_TRUE(m_disk->fail()); }
    void drain() { m_disk->drain(); }

private:
    std::unique_ptr<FailingFolder> m_disk;
};

// The port probe against a host that drops every SYN, inside a namespace of the test's
// own: the outcome comes from the 0.2 s time-out.
#include "support/ProbeRecorder.h"
#include "support/TempHome.h"
#include "support/TestNamespace.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class PortScanNetns : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        if (::geteuid() != 0)
            GTEST_SKIP() << "network namespaces need root";
        ns = std::make_unique<TestNamespace>(QStringLiteral("ostrel-pscan-%1").arg(::getpid()));
        ASSERT_TRUE(ns->ok());
        // 127.0.0.9 answers nothing: every SYN to it is dropped.
        QProcess nft;
        nft.start(QStringLiteral("ip"), {"netns", "exec", ns->name(), "nft", "-f", "-"});
        nft.write("table inet ostrel_pscan {\n chain input {\n type filter hook input priority 0; policy accept;\n"
                  " ip daddr 127.0.0.9 tcp dport 80 drop\n }\n}\n");
        nft.closeWriteChannel();
        ASSERT_TRUE(nft.waitForFinished() && nft.exitCode() == 0) << nft.readAllStandardError().constData();
    }
    void TearDown() override
    {
        ns.reset();
        TempHomeTest::TearDown();
    }

    std::unique_ptr<TestNamespace> ns;
};

TEST_F(PortScanNetns, SilentHostFailsAfterTheTimeOut)
{
    ProbeRecorder recorder;
    CPortScanWrapper probe(&recorder);
    recorder.start();
    ASSERT_TRUE(probe.scanHost(QStringLiteral("127.0.0.9"), 80));
    ASSERT_TRUE(recorder.waitFor(1));
    ASSERT_EQ(recorder.errors.size(), 1);
    EXPECT_EQ(recorder.opened, 0);
    EXPECT_EQ(recorder.errors.constFirst(), QStringLiteral("timed out"));
    EXPECT_GE(recorder.elapsedMs.constFirst(), CPortScanWrapper::kTimeoutMs - 5);
    EXPECT_LT(recorder.elapsedMs.constFirst(), 4 * CPortScanWrapper::kTimeoutMs);
}

} // namespace

#pragma once

#include "support/PrivateSessionBus.h"
#include "support/ShellTest.h"

// The real app on a session bus of the test program's own, where the test serves what the
// desktop would (its portal).
class PrivateBusShellTest : public ShellTest
{
protected:
    static void SetUpTestSuite() { PrivateSessionBus::start(); }
    static void TearDownTestSuite() { PrivateSessionBus::stop(); }
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_FALSE(PrivateSessionBus::address().isEmpty()) << "no dbus-daemon";
    }
};

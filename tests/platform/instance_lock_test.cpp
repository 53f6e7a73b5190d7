#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/instance_lock.h"
#include "support/temp_home.h"

namespace {

using platform::InstanceLock;

// The lock is a record lock, which a process never conflicts with itself on: a second copy is a
// second process. It reports what its acquire gave.
InstanceLock::Result acquireInAnotherProcess(const std::string& folder) {
    const pid_t child = fork();
    if (child == 0) {
        InstanceLock lock;
        std::string error;
        _exit(static_cast<int>(lock.acquire(folder, error)));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return static_cast<InstanceLock::Result>(WEXITSTATUS(status));
}

TEST(InstanceLock, ASecondCopyIsRefusedAndAsksTheFirstToComeForward) {
    TempHome home;
    const std::string folder = home.dataHome().string();
    InstanceLock::takeRaiseRequest();
    InstanceLock first;
    std::string error;
    ASSERT_EQ(first.acquire(folder, error), InstanceLock::Result::Held) << error;
    EXPECT_TRUE(first.held());

    EXPECT_EQ(acquireInAnotherProcess(folder), InstanceLock::Result::HeldElsewhere);
    EXPECT_TRUE(InstanceLock::takeRaiseRequest());
    EXPECT_FALSE(InstanceLock::takeRaiseRequest());

    first.release();
    EXPECT_EQ(acquireInAnotherProcess(folder), InstanceLock::Result::Held);
    EXPECT_FALSE(InstanceLock::takeRaiseRequest());
}

// A copy that ended without a word (kill -9) leaves the file, not the lock.
TEST(InstanceLock, TheLockEndsWithItsProcess) {
    TempHome home;
    const std::string folder = home.dataHome().string();
    EXPECT_EQ(acquireInAnotherProcess(folder), InstanceLock::Result::Held);
    InstanceLock next;
    std::string error;
    EXPECT_EQ(next.acquire(folder, error), InstanceLock::Result::Held) << error;
}

TEST(InstanceLock, AFolderWithoutRoomForTheFileLetsTheGameRun) {
    TempHome home;
    InstanceLock lock;
    std::string error;
    EXPECT_EQ(lock.acquire((home.root() / "missing").string(), error), InstanceLock::Result::Unavailable);
    EXPECT_NE(error.find("missing/lock"), std::string::npos) << error;
    EXPECT_FALSE(lock.held());
}

}  // namespace

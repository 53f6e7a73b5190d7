/*
 * These tests check InstanceLock, which lets one copy of the game hold a data folder. acquire
 * returns Held to the first copy. A later copy gets HeldElsewhere and leaves a raise request,
 * which takeRaiseRequest hands over once. A folder that cannot be locked gives Unavailable with an
 * error naming it. Second copies are run in forked children, since a record lock never conflicts
 * within one process.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/instance_lock.h"
#include "support/temp_home.h"

namespace {

using platform::InstanceLock;

// The lock is a record lock, which a process never conflicts with itself on: a second copy is a
// second process. It reports what its acquire gave.
InstanceLock::Result acquireInAnotherProcess(const std::string& folder) {
    // The child returns its Result as the exit status, and _exit keeps it from running the
    // parent's exit handlers or flushing its copied stdio buffers.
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
    // Clears any raise request left from earlier, so the checks below see only this test's.
    InstanceLock::takeRaiseRequest();
    InstanceLock first;
    std::string error;
    ASSERT_EQ(first.acquire(folder, error), InstanceLock::Result::Held) << error;
    EXPECT_TRUE(first.held());

    EXPECT_EQ(acquireInAnotherProcess(folder), InstanceLock::Result::HeldElsewhere);
    // The refused copy asked the holder to come forward; taking the request clears it, so a second
    // take is false.
    EXPECT_TRUE(InstanceLock::takeRaiseRequest());
    EXPECT_FALSE(InstanceLock::takeRaiseRequest());

    first.release();
    // Once released, the folder can be taken by another process, and that leaves no raise request.
    EXPECT_EQ(acquireInAnotherProcess(folder), InstanceLock::Result::Held);
    EXPECT_FALSE(InstanceLock::takeRaiseRequest());
}

// A copy that ended without a word (kill -9) leaves the file, not the lock.
TEST(InstanceLock, TheLockEndsWithItsProcess) {
    TempHome home;
    const std::string folder = home.dataHome().string();
    // The child held the lock and exited without releasing it; the lock went with the process.
    EXPECT_EQ(acquireInAnotherProcess(folder), InstanceLock::Result::Held);
    InstanceLock next;
    std::string error;
    EXPECT_EQ(next.acquire(folder, error), InstanceLock::Result::Held) << error;
}

TEST(InstanceLock, AFolderThatCannotBeOpenedIsNamedWhole) {
    TempHome home;
    InstanceLock lock;
    std::string error;
    const std::string missing = (home.root() / "missing").string();
    EXPECT_EQ(lock.acquire(missing, error), InstanceLock::Result::Unavailable);
    // rfind at position 0 checks for a prefix: the error must begin with the whole folder path.
    EXPECT_EQ(error.rfind("cannot lock " + missing + ": ", 0), 0u) << error;
    EXPECT_FALSE(lock.held());
}

// The folder is what is locked: no file removed from under the game lets a second copy in.
TEST(InstanceLock, ADeletedLockFileLetsNoSecondCopyIn) {
    TempHome home;
    const std::string folder = home.dataHome().string();
    InstanceLock first;
    std::string error;
    ASSERT_EQ(first.acquire(folder, error), InstanceLock::Result::Held) << error;
    // Deleting the lock file while it is held still leaves a second copy refused, as Unavailable.
    std::filesystem::remove(home.dataHome() / InstanceLock::kFileName);
    EXPECT_EQ(acquireInAnotherProcess(folder), InstanceLock::Result::Unavailable);
}

// Whatever stands under the lock file's name, one copy holds the folder and a second does not.
TEST(InstanceLock, WhateverStandsAsTheLockFileOnlyOneCopyRuns) {
    namespace fs = std::filesystem;
    TempHome home;
    const fs::path lock = home.dataHome() / InstanceLock::kFileName;
    const fs::path target = home.root() / "target";
    struct Case {
        const char* what;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"another owner's file",
         [&] {
             TempHome::writeFile(lock, {});
             // Hands the planted file to another user and group.
             ASSERT_EQ(::lchown(lock.c_str(), 65534, 65534), 0);
         }},
        {"a file at mode 000",
         [&] {
             TempHome::writeFile(lock, {});
             fs::permissions(lock, fs::perms::none);
         }},
        {"an empty folder", [&] { fs::create_directories(lock); }},
        {"a folder holding a file", [&] { TempHome::writeFile(lock / "inside", {1}); }},
        {"a link", [&] { fs::create_symlink(target, lock); }},
        {"a pipe", [&] { ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes whatever the last case planted and writes byte 7 to the link target, so each
        // case starts alike.
        fs::remove_all(lock);
        TempHome::writeFile(target, {7});
        c.plant();
        InstanceLock first;
        std::string error;
        ASSERT_EQ(first.acquire(home.dataHome().string(), error), InstanceLock::Result::Held) << error;
        // Any result but Held counts as refusing the second copy.
        EXPECT_NE(acquireInAnotherProcess(home.dataHome().string()), InstanceLock::Result::Held);
        // Locking must not write through a link: the target still holds its one byte.
        EXPECT_EQ(TempHome::readFile(target), (std::vector<unsigned char>{7}));
        // Drops the raise request left by the refused copy, so the next case starts with none.
        InstanceLock::takeRaiseRequest();
    }
}

}  // namespace

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/instance_lock.h"
#include "support/temp_home.h"

namespace {

TEST(InstanceLock, ASecondCopyIsRefusedAndAsksTheFirstToComeForward) {
    TempHome home;
    platform::InstanceLock::takeRaiseRequest();
    platform::InstanceLock first;
    ASSERT_TRUE(first.acquire());
    EXPECT_TRUE(first.held());
    EXPECT_EQ(platform::InstanceLock::path().rfind(home.runtimeDir().string(), 0), 0u);
    const auto content = TempHome::readFile(platform::InstanceLock::path());
    ASSERT_TRUE(content);
    EXPECT_EQ(std::string(content->begin(), content->end()), std::to_string(getpid()) + "\n");

    // The lock works per open file, so a second object stands for a second copy; the holder's
    // id in the file is ours, so the request to come forward reaches this process.
    platform::InstanceLock second;
    EXPECT_FALSE(second.acquire());
    EXPECT_FALSE(second.held());
    EXPECT_TRUE(platform::InstanceLock::takeRaiseRequest());
    EXPECT_FALSE(platform::InstanceLock::takeRaiseRequest());

    first.release();
    EXPECT_TRUE(second.acquire());
}

TEST(InstanceLock, ADamagedLockFileSignalsNobody) {
    TempHome home;
    platform::InstanceLock::takeRaiseRequest();
    // Held, but holding no usable process id: nobody may be signalled (0 or -1 would reach a
    // whole process group).
    for (const char* content : {"", "0\n", "-1\n", "1\n", "garbage"}) {
        TempHome::writeFile(platform::InstanceLock::path(),
                            std::vector<unsigned char>(content, content + std::char_traits<char>::length(content)));
        platform::InstanceLock holder;
        ASSERT_TRUE(holder.acquire());
        // Put the damaged content back after the holder wrote its id.
        TempHome::writeFile(platform::InstanceLock::path(),
                            std::vector<unsigned char>(content, content + std::char_traits<char>::length(content)));
        platform::InstanceLock second;
        EXPECT_FALSE(second.acquire()) << content;
        EXPECT_FALSE(platform::InstanceLock::takeRaiseRequest()) << content;
    }
}

TEST(InstanceLock, WithoutXdgRuntimeDirTheTempFolderIsUsed) {
    TempHome home;
    unsetenv("XDG_RUNTIME_DIR");
    setenv("TMPDIR", home.root().c_str(), 1);
    const std::string expected = home.root().string() + "/super-shake-stack-" + std::to_string(getuid()) + ".lock";
    EXPECT_EQ(platform::InstanceLock::path(), expected);
    unsetenv("TMPDIR");
}

}  // namespace

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/data_folder.h"
#include "platform/storage.h"
#include "support/temp_home.h"

namespace {

TEST(DataFolder, FollowsXdgDataHomeElseTheHomeFolder) {
    TempHome home;
    EXPECT_EQ(platform::dataFolder(), home.gameDataFolder().string());

    // A relative XDG path does not count.
    setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ(platform::dataFolder(), (home.home() / ".local/share/super-shake-stack").string());
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(platform::dataFolder(), (home.home() / ".local/share/super-shake-stack").string());
}

// Never a shared folder such as /tmp: without a home there is no data folder.
TEST(DataFolder, AnAbsoluteHomeOrNothing) {
    TempHome home;
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "relative/home", 1);
    const std::string folder = platform::dataFolder();
    // The passwd entry's home, when there is one; never a relative or shared folder.
    if (!folder.empty()) {
        EXPECT_EQ(folder.front(), '/');
        EXPECT_EQ(folder.rfind("/tmp/", 0), std::string::npos) << folder;
    }
    EXPECT_EQ(platform::userFolder("XDG_CONFIG_HOME", ".config"), home.configHome().string());
}

TEST(DataFolder, OpeningMakesThePlayersFolderAndLeavesTheWorkingDirectory) {
    TempHome home;
    const auto before = std::filesystem::current_path();
    std::string error;
    ASSERT_TRUE(platform::openStorageRoot(platform::StorageRoot::Data, true, error)) << error;
    EXPECT_EQ(std::filesystem::current_path(), before);
    EXPECT_EQ(std::filesystem::status(home.gameDataFolder()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
}

TEST(DataFolder, AFolderThatCannotBeMadeIsReportedAndTheDirectoryKept) {
    TempHome home;
    // A file where the folder should go.
    TempHome::writeFile(home.dataHome() / "super-shake-stack", {'x'});
    const auto before = std::filesystem::current_path();
    std::string error;
    EXPECT_FALSE(platform::openStorageRoot(platform::StorageRoot::Data, true, error));
    EXPECT_NE(error.find("super-shake-stack"), std::string::npos);
    EXPECT_EQ(std::filesystem::current_path(), before);
}

}  // namespace

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/data_folder.h"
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

TEST(DataFolder, EnteringMakesTheFolderTheWorkingDirectory) {
    TempHome home;
    std::string error;
    ASSERT_TRUE(platform::enterDataFolder(error)) << error;
    EXPECT_EQ(std::filesystem::current_path(), home.gameDataFolder());
    EXPECT_EQ(std::filesystem::status(home.gameDataFolder()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
}

TEST(DataFolder, AFolderThatCannotBeMadeIsReportedAndTheDirectoryKept) {
    TempHome home;
    // A file where the folder should go.
    TempHome::writeFile(home.dataHome() / "super-shake-stack", {'x'});
    const auto before = std::filesystem::current_path();
    std::string error;
    EXPECT_FALSE(platform::enterDataFolder(error));
    EXPECT_NE(error.find("super-shake-stack"), std::string::npos);
    EXPECT_EQ(std::filesystem::current_path(), before);
}

}  // namespace

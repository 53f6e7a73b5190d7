/*
 * Checks the storage layer under a temporary home. Reads accept only a regular file, under at most
 * the requested number of bytes, inside a data folder that is not a link and not group-writable.
 * Writes create owner-only folders, replace a link instead of writing through it, and refuse a
 * linked folder on the way. The file also covers moving an unreadable file aside, examining a
 * stored entry, removing leftover temporary files, and reading and writing registry values stored
 * as files.
 */
#include "platform/storage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using platform::StorageRoot;
using Bytes = std::vector<unsigned char>;

class Storage : public ::testing::Test {
protected:
    // Names a file directly inside the game data folder of this test's home.
    fs::path data(const std::string& name) const { return home.gameDataFolder() / name; }

    TempHome home;
};

TEST_F(Storage, ReadsOnlyARegularFileAndNeverThroughALink) {
    const fs::path elsewhere = home.root() / "elsewhere";
    TempHome::writeFile(elsewhere, {9, 9, 9});
    struct Case {
        const char* what;
        std::function<void()> plant;
        platform::StoredRead expected;
        Bytes bytes;
    };
    // The read limit is 4, so a 5-byte file yields its first 4 bytes. A link to a file, a folder
    // or a pipe is NotAFile. A linked or group-writable data folder reads as Missing even when it
    // holds the file.
    const Case cases[] = {
        {"nothing", [] {}, platform::StoredRead::Missing, {}},
        {"a file longer than the limit",
         [&] {
             TempHome::writeFile(data("f"), {1, 2, 3, 4, 5});
         },
         platform::StoredRead::Read,
         {1, 2, 3, 4}},
        {"a file shorter than the limit",
         [&] {
             TempHome::writeFile(data("f"), {1, 2});
         },
         platform::StoredRead::Read,
         {1, 2}},
        {"a link to a file", [&] { fs::create_symlink(elsewhere, data("f")); }, platform::StoredRead::NotAFile, {}},
        {"a folder", [&] { fs::create_directories(data("f")); }, platform::StoredRead::NotAFile, {}},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(data("f").c_str(), 0600), 0); }, platform::StoredRead::NotAFile, {}},
        // The game's own folder is never a link, whatever it points to.
        {"a linked data folder",
         [&] {
             TempHome::writeFile(home.root() / "other/f", {1});
             fs::remove_all(home.gameDataFolder());
             fs::create_directory_symlink(home.root() / "other", home.gameDataFolder());
         },
         platform::StoredRead::Missing,
         {}},
        {"a data folder others may change",
         [&] {
             TempHome::writeFile(data("f"), {1});
             fs::permissions(home.gameDataFolder(), fs::perms::group_write, fs::perm_options::add);
         },
         platform::StoredRead::Missing,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh, empty data folder, so nothing planted by one case reaches
        // the next.
        fs::remove_all(home.gameDataFolder());
        fs::create_directories(home.gameDataFolder());
        c.plant();
        // bytes starts non-empty and error starts at -1, which shows that both are overwritten in
        // every case, including Missing and NotAFile.
        Bytes bytes{7};
        int error = -1;
        EXPECT_EQ(platform::readStoredFile(StorageRoot::Data, "f", bytes, 4, error), c.expected);
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_EQ(error, 0);
    }
    // The linked case must not have read or altered the file the link pointed at.
    EXPECT_EQ(TempHome::readFile(elsewhere), (Bytes{9, 9, 9}));
}

TEST_F(Storage, AWriteMakesItsFoldersReplacesALinkAndLeavesTheWorkingDirectory) {
    // Recorded so the test can check that writing leaves the process's working directory where it
    // was.
    const fs::path started = fs::current_path();
    const fs::path elsewhere = home.root() / "elsewhere";
    TempHome::writeFile(elsewhere, {9});
    fs::create_directories(home.configHome() / "super-shake-stack/a");
    // The write to "a/v" must replace this link with a file, leaving elsewhere's single byte
    // intact.
    fs::create_symlink(elsewhere, home.configHome() / "super-shake-stack/a/v");
    const uint8_t record[] = {1, 2, 3};
    int error = -1;
    std::string folder;
    ASSERT_TRUE(platform::writeStoredFile(StorageRoot::Settings, "a/v", record, sizeof record, error, folder));
    ASSERT_TRUE(platform::writeStoredFile(StorageRoot::Settings, "b/c/v", record, sizeof record, error, folder));
    EXPECT_EQ(TempHome::readFile(home.configHome() / "super-shake-stack/a/v"), (Bytes{1, 2, 3}));
    EXPECT_EQ(TempHome::readFile(home.configHome() / "super-shake-stack/b/c/v"), (Bytes{1, 2, 3}));
    EXPECT_EQ(TempHome::readFile(elsewhere), (Bytes{9}));
    // Folders the write creates are owner-only, with no group or other bits.
    EXPECT_EQ(fs::status(home.configHome() / "super-shake-stack/b/c").permissions() & fs::perms::all,
              fs::perms::owner_all);
    EXPECT_EQ(fs::current_path(), started);
    EXPECT_EQ(platform::describeStoredFile(StorageRoot::Settings, "b/c/v"),
              (home.configHome() / "super-shake-stack/b/c/v").string());

    // A link on the way stops the write, and the message names where.
    fs::create_directory_symlink(home.root(), home.configHome() / "super-shake-stack/d");
    // The d folder is a link to the home's root, so the write must fail with a nonzero error,
    // report d as the folder, and create nothing at the link's target.
    EXPECT_FALSE(platform::writeStoredFile(StorageRoot::Settings, "d/v", record, sizeof record, error, folder));
    EXPECT_NE(error, 0);
    EXPECT_EQ(folder, (home.configHome() / "super-shake-stack/d").string());
    EXPECT_FALSE(fs::exists(home.root() / "v"));
}

TEST_F(Storage, WhatIsKeptAsideReplacesAnOlderCopyButNeverAFolderWithFiles) {
    struct Case {
        const char* what;
        std::function<void()> older;
        bool kept;
    };
    // The file s is moved to s.unreadable, replacing an older copy or an empty folder. A folder
    // holding files blocks the move, leaving s in place and setting a nonzero error.
    const Case cases[] = {
        {"nothing kept before", [] {}, true},
        {"an older copy", [&] { TempHome::writeFile(data("s.unreadable"), {1}); }, true},
        {"an empty folder", [&] { fs::create_directories(data("s.unreadable")); }, true},
        {"a folder with files", [&] { TempHome::writeFile(data("s.unreadable/inside"), {1}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(home.gameDataFolder());
        TempHome::writeFile(data("s"), {5, 6});
        c.older();
        std::string keptAs;
        int error = 0;
        EXPECT_EQ(platform::keepStoredFileAside(StorageRoot::Data, "s", keptAs, error), c.kept);
        if (c.kept) {
            EXPECT_EQ(keptAs, data("s.unreadable").string());
            EXPECT_EQ(TempHome::readFile(data("s.unreadable")), (Bytes{5, 6}));
            EXPECT_FALSE(fs::exists(data("s")));
        } else {
            EXPECT_NE(error, 0);
            EXPECT_EQ(TempHome::readFile(data("s")), (Bytes{5, 6}));
        }
    }
    // Nothing there: the name is free and nothing was kept.
    std::string keptAs = "x";
    int error = 0;
    EXPECT_TRUE(platform::keepStoredFileAside(StorageRoot::Data, "gone", keptAs, error));
    // A missing file counts as success, and keptAs is cleared from "x" to empty.
    EXPECT_EQ(keptAs, "");
}

TEST_F(Storage, ExaminingTellsAMarkerAsWrittenFromAnythingElse) {
    struct Case {
        const char* what;
        std::function<void()> plant;
        platform::StoredEntry expected;
    };
    // Only a regular file counts as AsWritten. A missing data folder is Missing, like a missing
    // file, while a link, a folder and an unreadable file are Other.
    const Case cases[] = {
        {"nothing", [] {}, platform::StoredEntry::Missing},
        {"no data folder at all", [&] { fs::remove_all(home.gameDataFolder()); }, platform::StoredEntry::Missing},
        {"a file", [&] { TempHome::writeFile(data("m"), {1}); }, platform::StoredEntry::AsWritten},
        {"a link", [&] { fs::create_symlink(home.root(), data("m")); }, platform::StoredEntry::Other},
        {"a folder", [&] { fs::create_directories(data("m")); }, platform::StoredEntry::Other},
        {"a file at mode 000",
         [&] {
             TempHome::writeFile(data("m"), {1});
             fs::permissions(data("m"), fs::perms::none);
         },
         platform::StoredEntry::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(home.gameDataFolder());
        fs::create_directories(home.gameDataFolder());
        c.plant();
        EXPECT_EQ(platform::examineStoredFile(StorageRoot::Data, "m"), c.expected);
    }
}

TEST_F(Storage, LeftoversGoAndNothingElse) {
    // The names that are removed have the form dot, a listed name, dot, then six letters or
    // digits. Five characters, an extra suffix, an unlisted name, the bare name, a hyphen or a
    // folder each keep an entry.
    const std::vector<std::string> leftovers = {".s.Ab12Cd", ".s.zzzzzz"};
    const std::vector<std::string> kept = {".s.Ab12C", ".s.Ab12Cd.x", ".t.Ab12Cd", "s", ".s.Ab-2Cd"};
    for (const auto& name : leftovers) TempHome::writeFile(data(name), {1});
    for (const auto& name : kept) TempHome::writeFile(data(name), {1});
    fs::create_directories(data(".s.Folder"));
    const char* const names[] = {"s"};
    platform::removeStoredLeftovers(StorageRoot::Data, {}, names);
    for (const auto& name : leftovers) EXPECT_FALSE(fs::exists(data(name))) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(data(name))) << name;
    EXPECT_TRUE(fs::is_directory(data(".s.Folder")));
}

// A value shorter than the record asked for is no record: the read fails and the next write
// keeps it aside.
TEST(RegistryRead, AValueShorterThanAskedIsAFailure) {
    TempHome home;
    // Rearmed at both ends, so the test starts and leaves with the warning in the same state.
    platform::rearmRegistryWarning();
    const fs::path value = home.registryKeyFolder() / "Sample";
    constexpr const char* kKey = "Software\\byteQuarry\\ShakeStack";
    struct Case {
        size_t stored;
        bool read;
        bool readExact;
    };
    // A plain read needs at least 4 stored bytes, while an exact read needs exactly 4.
    // registrySize reports the stored length whatever it is.
    const Case cases[] = {{0, false, false}, {3, false, false}, {4, true, true}, {5, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        fs::remove_all(home.registryKeyFolder());
        // The key folder is cleared each time so that no Sample.unreadable from an earlier case
        // remains when the check after the write is made.
        TempHome::writeFile(value, Bytes(c.stored, 0x5a));
        uint8_t buffer[4] = {};
        EXPECT_EQ(platform::registryRead(kKey, "Sample", buffer, sizeof buffer), c.read);
        EXPECT_EQ(platform::registryReadExact(kKey, "Sample", buffer, sizeof buffer), c.readExact);
        EXPECT_EQ(platform::registrySize(kKey, "Sample"), c.stored);
        // The write's standard-error output is captured and thrown away, keeping it out of the
        // test log.
        testing::internal::CaptureStderr();
        ASSERT_TRUE(platform::registryWrite(kKey, "Sample", buffer, sizeof buffer));
        testing::internal::GetCapturedStderr();
        // The last read could not take it: it is kept aside before the write replaces it.
        EXPECT_EQ(fs::exists(home.registryKeyFolder() / "Sample.unreadable"), !c.readExact);
    }
    platform::rearmRegistryWarning();
}

}  // namespace

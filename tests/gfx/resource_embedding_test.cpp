/*
 * Checks the program's table of built-in files against the source tree's resources folder, and
 * checks lending and withdrawing entries at run time. The first test walks each regular file under
 * resources that does not start with a dot. It converts the path to the table's spelling with
 * builtInName, looks it up with findEmbeddedFile, and compares size and bytes. It then requires
 * builtInFiles to list exactly those names in sorted order. The second test adds two entries,
 * looks one up in another letter case, removes both, and expects every later lookup, including one
 * with a null name, to find nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/embedded_files.h"

namespace {

namespace fs = std::filesystem;

// "resources/gfx/tiles.jpg" -> "RESOURCES\GFX\TILES.JPG"
std::string builtInName(const fs::path& relative) {
    // generic_string gives '/' separators on every platform, so the swap to backslashes works the
    // same on Windows and POSIX hosts; only ASCII a to z are raised, other bytes pass through.
    std::string name = relative.generic_string();
    for (char& c : name) {
        if (c == '/') c = '\\';
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    }
    return name;
}

TEST(BuiltInFiles, HoldEveryFileUnderResourcesByteForByte) {
    const fs::path source = SSS_SOURCE_DIR;
    std::vector<std::string> onDisk;
    // With no resources folder, onDisk stays empty and the table must then be empty as well.
    if (fs::exists(source / "resources")) {
        for (const auto& entry : fs::recursive_directory_iterator(source / "resources")) {
            const fs::path relative = fs::relative(entry.path(), source);
            // Dot-files are skipped here, so the comparison at the end also requires them to be
            // absent from the table.
            if (!entry.is_regular_file() || relative.filename().string().starts_with(".")) continue;
            const std::string name = builtInName(relative);
            onDisk.push_back(name);
            const platform::EmbeddedFile* file = platform::findEmbeddedFile(name.c_str());
            // ASSERT ends the test at the first missing name, so file->size is never read through
            // a null pointer.
            ASSERT_NE(file, nullptr) << name;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // The size check comes first because std::equal reads bytes.size() bytes from
            // file->data and would run past a shorter block.
            ASSERT_EQ(file->size, bytes.size()) << name;
            EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), reinterpret_cast<const char*>(file->data))) << name;
        }
    }
    // Nothing more, nothing stale, listed in name order.
    std::sort(onDisk.begin(), onDisk.end());
    std::vector<std::string> built;
    // The table's order is compared as it comes, so builtInFiles must already yield names in
    // std::string byte order.
    for (const platform::EmbeddedFile& file : platform::builtInFiles()) built.push_back(file.name);
    EXPECT_EQ(built, onDisk);
}

TEST(BuiltInFiles, LentFilesShadowAndLeaveWithoutATrace) {
    static const uint8_t bytes[] = {1, 2, 3};
    EXPECT_EQ(platform::findEmbeddedFile("TEST\\LENT.BIN"), nullptr);
    // Added in mixed case and found below in another case: lookup ignores letter case, while
    // found->name keeps the spelling given here and data points at this very array.
    platform::addEmbeddedFile("Test\\Lent.bin", bytes, sizeof bytes);
    platform::addEmbeddedFile("TEST\\OTHER.BIN", bytes, 1);
    const platform::EmbeddedFile* found = platform::findEmbeddedFile("test\\lent.BIN");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->data, bytes);
    EXPECT_EQ(found->size, 3u);
    EXPECT_STREQ(found->name, "Test\\Lent.bin");
    // Removal by an uppercase spelling must drop only this entry; TEST\OTHER.BIN is still found
    // afterwards.
    platform::removeEmbeddedFile("TEST\\LENT.BIN");
    EXPECT_EQ(platform::findEmbeddedFile("test\\lent.bin"), nullptr);
    ASSERT_NE(platform::findEmbeddedFile("test\\other.bin"), nullptr);
    platform::removeEmbeddedFile("test\\other.bin");
    EXPECT_EQ(platform::findEmbeddedFile("test\\other.bin"), nullptr);
    EXPECT_EQ(platform::findEmbeddedFile(nullptr), nullptr);
}

}  // namespace

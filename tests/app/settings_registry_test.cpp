#include <gtest/gtest.h>

#include "settings_store_fixture.h"

using platform::registryRead;
using platform::registrySize;
using platform::registryWrite;

namespace {

constexpr const char* kKey = "Software\\byteQuarry\\ShakeStack";

}  // namespace

using RegistryStoreTest = SettingsStoreTest;

TEST_F(RegistryStoreTest, ValueIsOneFileOfRawBytesUnderTheKeyPath) {
    const uint8_t data[] = {0, 1, 2, 255};
    ASSERT_TRUE(registryWrite(kKey, "Sample", data, sizeof data));
    EXPECT_EQ(readFile(keyFolder() / "Sample"), (std::vector<uint8_t>{0, 1, 2, 255}));
    EXPECT_EQ(registrySize(kKey, "Sample"), 4u);
    // Nothing else is left in the folder: the temporary file became the value.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(keyFolder()), std::filesystem::directory_iterator()),
              1);

    const uint8_t shorter[] = {9};
    ASSERT_TRUE(registryWrite(kKey, "Sample", shorter, sizeof shorter));
    EXPECT_EQ(readFile(keyFolder() / "Sample"), (std::vector<uint8_t>{9}));
}

TEST_F(RegistryStoreTest, ReadTakesAtMostTheBufferFromTheStart) {
    const uint8_t data[] = {10, 20, 30};
    ASSERT_TRUE(registryWrite(kKey, "Sample", data, sizeof data));

    uint8_t two[2] = {};
    EXPECT_TRUE(registryRead(kKey, "Sample", two, sizeof two));
    EXPECT_EQ(two[0], 10);
    EXPECT_EQ(two[1], 20);

    uint8_t five[5] = {1, 1, 1, 1, 1};
    EXPECT_TRUE(registryRead(kKey, "Sample", five, sizeof five));
    EXPECT_EQ(std::vector<uint8_t>(five, five + 5), (std::vector<uint8_t>{10, 20, 30, 1, 1}));
}

TEST_F(RegistryStoreTest, MissingOrNonFileValuesReadAsAbsent) {
    uint8_t byte = 0;
    EXPECT_FALSE(registryRead(kKey, "Missing", &byte, 1));
    EXPECT_EQ(registrySize(kKey, "Missing"), 0u);
    EXPECT_EQ(registrySize("Software\\Nobody", "Missing"), 0u);

    std::filesystem::create_directories(keyFolder() / "Folder");
    EXPECT_FALSE(registryRead(kKey, "Folder", &byte, 1));
    EXPECT_EQ(registrySize(kKey, "Folder"), 0u);
}

TEST_F(RegistryStoreTest, NamesThatWouldLeaveTheStoreAreRefused) {
    struct Case {
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"..\\..\\escape", "Value"},
        {"Software\\..", "Value"},
        {"/tmp", "Value"},
        {"Software/../..", "Value"},
        {"", "Value"},
        {"Software\\\\x", "Value"},
        {kKey, ".."},
        {kKey, "../Value"},
        {kKey, "/etc/x"},
        {kKey, "a\\b"},
        {kKey, ""},
        {kKey, ".hidden"},
    };
    const uint8_t data[] = {1};
    for (const Case& c : cases) {
        EXPECT_FALSE(registryWrite(c.key, c.value, data, sizeof data)) << c.key << " / " << c.value;
        uint8_t byte = 0;
        EXPECT_FALSE(registryRead(c.key, c.value, &byte, 1)) << c.key << " / " << c.value;
        EXPECT_EQ(registrySize(c.key, c.value), 0u) << c.key << " / " << c.value;
    }
    // Nothing was created beside the store.
    std::vector<std::filesystem::path> made;
    for (const auto& entry : std::filesystem::directory_iterator(root_)) made.push_back(entry.path().filename());
    EXPECT_EQ(made.size(), 1u);  // the working folder only
}

TEST_F(RegistryStoreTest, StoreFollowsTheXdgRules) {
    const auto home = environment("HOME");
    setenv("HOME", (root_ / "home").c_str(), 1);

    EXPECT_EQ(platform::registryFolder(), (config_ / "super-shake-stack").string());
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    EXPECT_EQ(platform::registryFolder(), (root_ / "home/.config/super-shake-stack").string());
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(platform::registryFolder(), (root_ / "home/.config/super-shake-stack").string());

    const uint8_t data[] = {7};
    EXPECT_TRUE(registryWrite(kKey, "Sample", data, sizeof data));
    EXPECT_TRUE(
        std::filesystem::exists(root_ / "home/.config/super-shake-stack/Software/byteQuarry/ShakeStack/Sample"));

    if (home) {
        setenv("HOME", home->c_str(), 1);
    } else {
        unsetenv("HOME");
    }
}

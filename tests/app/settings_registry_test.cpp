/*
 * Tests the registry store, which keeps each value as one file of raw bytes in a folder made from
 * the key's backslash-separated parts under the XDG configuration folder. Each test writes, reads
 * and sizes values through registryWrite, registryRead and registrySize, then looks at the files
 * directly through the fixture's keyFolder and readFile. The cases cover replacing a value through
 * a temporary file, reads that need at least the buffer's length, refusing names that would leave
 * the store, and how the store folder is chosen. They also cover keeping an unreadable value aside
 * as "<name>.unreadable" before it is replaced, with one save-failure message per run, and
 * refusing a store that is not the player's alone. Loops call resetProcessRecords before each case
 * so that the once-per-run warning is armed again.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/save_failure.h"
#include "settings_store_fixture.h"
#include "support/as_nobody.h"

using platform::registryRead;
using platform::registrySize;
using platform::registryWrite;

namespace {

// Key path for most tests; the fixture's keyFolder is the folder that its three parts become under
// the store.
constexpr const char* kKey = "Software\\byteQuarry\\ShakeStack";

}  // namespace

using RegistryStoreTest = SettingsStoreTest;

// Bytes 0 and 255 show the value is kept raw; the shorter second write shows the file is replaced,
// because an overwrite in place would leave {9, 1, 2, 255}.
TEST_F(RegistryStoreTest, ValueIsOneFileOfRawBytesUnderTheKeyPath) {
    const uint8_t data[] = {0, 1, 2, 255};
    ASSERT_TRUE(registryWrite(kKey, "Sample", data, sizeof data));
    EXPECT_EQ(readFile(keyFolder() / "Sample"), (std::vector<uint8_t>{0, 1, 2, 255}));
    // The size is the file's byte length, 4 here.
    EXPECT_EQ(registrySize(kKey, "Sample"), 4u);
    // Nothing else is left in the folder: the temporary file became the value.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(keyFolder()), std::filesystem::directory_iterator()),
              1);

    // A single byte over a four-byte value: only a new file of length 1 gives exactly {9}.
    const uint8_t shorter[] = {9};
    ASSERT_TRUE(registryWrite(kKey, "Sample", shorter, sizeof shorter));
    EXPECT_EQ(readFile(keyFolder() / "Sample"), (std::vector<uint8_t>{9}));
}

// A longer value gives its first bytes; a shorter one is no record of that length.
TEST_F(RegistryStoreTest, ReadTakesTheBufferFromTheStartOfAValueAtLeastThatLong) {
    const uint8_t data[] = {10, 20, 30};
    ASSERT_TRUE(registryWrite(kKey, "Sample", data, sizeof data));

    // A two-byte buffer over the three stored bytes gets {10, 20}, the first bytes, and the read
    // succeeds.
    uint8_t two[2] = {};
    EXPECT_TRUE(registryRead(kKey, "Sample", two, sizeof two));
    EXPECT_EQ(two[0], 10);
    EXPECT_EQ(two[1], 20);

    // Five bytes wanted but only three stored, so the read returns false.
    uint8_t five[5] = {1, 1, 1, 1, 1};
    EXPECT_FALSE(registryRead(kKey, "Sample", five, sizeof five));
}

// A missing value, a missing key folder and a folder standing under the value's name all read as
// false with size 0.
TEST_F(RegistryStoreTest, MissingOrNonFileValuesReadAsAbsent) {
    uint8_t byte = 0;
    EXPECT_FALSE(registryRead(kKey, "Missing", &byte, 1));
    EXPECT_EQ(registrySize(kKey, "Missing"), 0u);
    // No folder exists for this key at all.
    EXPECT_EQ(registrySize("Software\\Nobody", "Missing"), 0u);

    std::filesystem::create_directories(keyFolder() / "Folder");
    EXPECT_FALSE(registryRead(kKey, "Folder", &byte, 1));
    EXPECT_EQ(registrySize(kKey, "Folder"), 0u);
}

// Each case has a key or value that, taken as a path, climbs out with "..", starts at "/", is
// empty, holds an empty part from doubled backslashes, puts a separator inside a value name, or
// starts with a dot. Write, read and size must all refuse each one.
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
        // The key and value are streamed so that a failure names its case.
        EXPECT_FALSE(registryWrite(c.key, c.value, data, sizeof data)) << c.key << " / " << c.value;
        uint8_t byte = 0;
        EXPECT_FALSE(registryRead(c.key, c.value, &byte, 1)) << c.key << " / " << c.value;
        EXPECT_EQ(registrySize(c.key, c.value), 0u) << c.key << " / " << c.value;
    }
    // Nothing was created beside the store.
    std::vector<std::filesystem::path> made;
    // SetUp made only the work folder, so a created config folder or an escaped file would add a
    // second entry.
    for (const auto& entry : std::filesystem::directory_iterator(root_)) made.push_back(entry.path().filename());
    EXPECT_EQ(made.size(), 1u);  // the working folder only
}

// An absolute XDG_CONFIG_HOME (the fixture's config_) is used; a relative one is ignored, as if it
// were unset, and HOME/.config is used instead.
TEST_F(RegistryStoreTest, StoreFollowsTheXdgRules) {
    // HOME is saved here because the fixture restores only XDG_CONFIG_HOME and the working folder.
    const auto home = environment("HOME");
    setenv("HOME", (root_ / "home").c_str(), 1);

    EXPECT_EQ(platform::registryFolder(), (config_ / "super-shake-stack").string());
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    EXPECT_EQ(platform::registryFolder(), (root_ / "home/.config/super-shake-stack").string());
    unsetenv("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME stays unset from here; TearDown puts back its saved value.
    EXPECT_EQ(platform::registryFolder(), (root_ / "home/.config/super-shake-stack").string());

    const uint8_t data[] = {7};
    // The write goes under HOME's .config, with one folder for each part of the key.
    EXPECT_TRUE(registryWrite(kKey, "Sample", data, sizeof data));
    EXPECT_TRUE(
        std::filesystem::exists(root_ / "home/.config/super-shake-stack/Software/byteQuarry/ShakeStack/Sample"));

    if (home) {
        setenv("HOME", home->c_str(), 1);
    } else {
        unsetenv("HOME");
    }
}

namespace {

// What the save-failure channel said while it was listening.
std::vector<std::string>* heard = nullptr;
// Save-failure handler: appends each message to the vector that heard points at, and drops it
// while heard is null.
void listen(const char* message) {
    if (heard != nullptr) heard->emplace_back(message);
}

// symlink_status reports a link as a symlink rather than as its target; the error_code overload
// gives not_found for a missing path instead of throwing.
std::filesystem::file_type typeAt(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::symlink_status(path, ignored).type();
}

}  // namespace

// Whatever stands under a value's name, a read either takes the record or leaves it to be kept
// aside, whole, before its replacement is written; and that is said once per run.
TEST_F(RegistryStoreTest, AValueThatCannotBeReadIsKeptAsideBeforeItIsReplaced) {
    namespace fs = std::filesystem;
    using Type = fs::file_type;
    // Sixteen bytes of 0x42. The read buffer below is this size, so a value of 16 bytes or more
    // reads and a shorter one does not.
    const std::vector<uint8_t> record(16, 0x42);
    const fs::path value = keyFolder() / "Sample";
    const fs::path aside = keyFolder() / "Sample.unreadable";
    const fs::path elsewhere = root_ / "elsewhere";
    // plant builds whatever stands at Sample; read is the expected result of registryRead;
    // asNobody makes the read and write run inside an AsNobody scope.
    struct Case {
        const char* what;
        std::function<void()> plant;
        bool read;
        Type keptAs;  // what Sample.unreadable is afterwards
        bool asNobody = false;
    };
    const Case cases[] = {
        {"one byte appended",
         [&] {
             // Seventeen bytes: more than the buffer, so it reads by the first-bytes rule and
             // nothing is kept aside.
             std::vector<uint8_t> longer = record;
             longer.push_back(7);
             writeFile(value, longer);
         },
         true, Type::not_found},
        {"100 MB",
         [&] {
             writeFile(value, record);
             // The file is extended to 100 << 20 = 104857600 bytes, zeros after the record; the
             // read still takes the first 16.
             fs::resize_file(value, 100u << 20);
         },
         true, Type::not_found},
        {"truncated", [&] { writeFile(value, std::vector<uint8_t>(record.begin(), record.begin() + 15)); }, false,
         Type::regular},
        {"empty", [&] { writeFile(value, {}); }, false, Type::regular},
        {"an older copy kept aside before",
         [&] {
             // An older aside copy holding {1, 2, 3} is already there. The new one-byte Sample
             // must take its place, so it is compared against before = {9}.
             writeFile(aside, {1, 2, 3});
             writeFile(value, {9});
         },
         false, Type::regular},
        {"a folder",
         [&] {
             // A folder with a file inside: it must be moved aside whole, and the file is checked
             // at its new place.
             fs::create_directories(value);
             writeFile(value / "inside", {5});
         },
         false, Type::directory},
        {"an empty folder kept aside before",
         [&] {
             // An empty folder at the aside name gives way to the short regular file.
             fs::create_directories(aside);
             writeFile(value, {9});
         },
         false, Type::regular},
        {"a pipe",
         [&] {
             fs::create_directories(keyFolder());
             // A fifo at the name: the read must not wait on it, and it is moved aside still a
             // fifo.
             ASSERT_EQ(mkfifo(value.c_str(), 0600), 0);
         },
         false, Type::fifo},
        {"a link to a whole record",
         [&] {
             writeFile(elsewhere, record);
             fs::create_directories(keyFolder());
             // The link is not followed, so the read fails, the link itself is moved aside, and
             // its target keeps the record.
             fs::create_symlink(elsewhere, value);
         },
         false, Type::symlink},
        {"mode 000",
         [&] {
             writeFile(value, record);
             // A whole record with no permissions, read inside an AsNobody scope.
             fs::permissions(value, fs::perms::none);
         },
         false, Type::regular, true},
        {"another user's, closed to others",
         [&] {
             // Owner-only permissions. AsNobody is given this path, and the case is skipped below
             // unless running as root.
             writeFile(value, record);
             fs::permissions(value, fs::perms::owner_read | fs::perms::owner_write);
         },
         false, Type::regular, true},
    };
    std::vector<std::string> said;
    heard = &said;
    platform::setSaveFailureHandler(listen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rearms the warning, so each unreadable case can be checked for exactly one message.
        resetProcessRecords();
        said.clear();
        // Removing the configuration folder gives each case no store and no earlier aside copy.
        fs::remove_all(config_);
        fs::remove_all(elsewhere);
        c.plant();
        std::optional<std::vector<uint8_t>> before;
        // Only a regular file's bytes can be compared later with the aside copy.
        if (typeAt(value) == Type::regular) before = readFile(value);
        const bool anotherUsers = std::string(c.what).starts_with("another");
        // Without root there is no other owner to hand the file to.
        if (anotherUsers && geteuid() != 0) continue;
        {
            // Held in an optional so that the AsNobody scope ends at this block's closing brace,
            // before the checks on the aside path and the link's target.
            std::optional<AsNobody> nobody;
            if (c.asNobody)
                nobody.emplace(root_, anotherUsers ? std::vector<fs::path>{value} : std::vector<fs::path>{});
            // A failed switch ends the test here rather than running the case as the wrong user.
            ASSERT_TRUE(!nobody || nobody->ok());
            std::vector<uint8_t> got(record.size(), 0);
            // got starts zeroed, so a successful read is shown by got matching the record.
            EXPECT_EQ(registryRead(kKey, "Sample", got.data(), got.size()), c.read);
            if (c.read) {
                EXPECT_EQ(got, record);
            }
            const uint8_t replacement[] = {1, 2};
            // Whatever stood under the name, the write must leave a regular file holding exactly
            // {1, 2}.
            ASSERT_TRUE(registryWrite(kKey, "Sample", replacement, sizeof replacement));
            EXPECT_EQ(typeAt(value), Type::regular);
            EXPECT_EQ(readFile(value), (std::vector<uint8_t>{1, 2}));
        }
        // Readable cases expect not_found: nothing is kept aside after a successful read.
        EXPECT_EQ(typeAt(aside), c.keptAs);
        // For the older-copy case before is {9}, the value just kept aside, not the {1, 2, 3} it
        // replaced.
        if (c.keptAs == Type::regular && before) {
            EXPECT_EQ(readFile(aside), before);
        }
        if (c.keptAs == Type::directory) {
            EXPECT_EQ(readFile(aside / "inside"), (std::vector<uint8_t>{5}));
        }
        if (c.keptAs == Type::symlink) {
            EXPECT_EQ(readFile(elsewhere), record) << "the link's target is untouched";
        }
        // Unreadable cases give exactly one message, and it names the aside path.
        if (c.read) {
            EXPECT_TRUE(said.empty());
        } else {
            ASSERT_EQ(said.size(), 1u);
            EXPECT_NE(said[0].find(aside.string()), std::string::npos) << said[0];
        }
    }
    // A second unreadable value in the same run is kept aside without another word.
    resetProcessRecords();
    said.clear();
    fs::remove_all(config_);
    // Two one-byte values, each shorter than the two-byte buffer, so both reads fail.
    writeFile(keyFolder() / "First", {1});
    writeFile(keyFolder() / "Second", {2});
    uint8_t pair[2];
    const uint8_t replacement[] = {3, 4};
    EXPECT_FALSE(registryRead(kKey, "First", pair, sizeof pair));
    EXPECT_FALSE(registryRead(kKey, "Second", pair, sizeof pair));
    // Both values are kept aside, but the warning, armed once at the top of this block, is given
    // only once.
    EXPECT_TRUE(registryWrite(kKey, "First", replacement, sizeof replacement));
    EXPECT_TRUE(registryWrite(kKey, "Second", replacement, sizeof replacement));
    EXPECT_TRUE(fs::exists(keyFolder() / "Second.unreadable"));
    EXPECT_EQ(said.size(), 1u);
    // Once replaced, the record reads again and nothing more is kept aside.
    EXPECT_TRUE(registryRead(kKey, "First", pair, sizeof pair));
    // First read successfully just before this write, so First.unreadable still holds the {1} kept
    // earlier.
    EXPECT_TRUE(registryWrite(kKey, "First", replacement, sizeof replacement));
    EXPECT_EQ(readFile(keyFolder() / "First.unreadable"), (std::vector<uint8_t>{1}));
    // Handler and heard are cleared so that nothing writes into said after the test returns.
    platform::setSaveFailureHandler(nullptr);
    heard = nullptr;
}

// The store is read and written only where every folder from its own down is the player's alone
// and reached without a link: a planted record is never shown, nothing lands in another folder.
TEST_F(RegistryStoreTest, AStoreThatIsNotThePlayersIsNeitherReadNorWritten) {
    namespace fs = std::filesystem;
    // The store folder itself, the level above Software.
    const fs::path store = config_ / "super-shake-stack";
    const fs::path other = root_ / "other";
    const std::vector<uint8_t> planted = {9, 9, 9, 9};
    // plantedAt is where the planted record really lies, so the test can show it is unchanged.
    struct Case {
        const char* what;
        std::function<void()> plant;
        fs::path plantedAt;
    };
    const Case cases[] = {
        {"the store owned by another user",
         [&] {
             writeFile(keyFolder() / "Sample", planted);
             // Hands the store folder to AsNobody::kNobody as both owner and group.
             ASSERT_EQ(::chown(store.c_str(), AsNobody::kNobody, AsNobody::kNobody), 0);
         },
         keyFolder() / "Sample"},
        {"a key folder owned by another user",
         [&] {
             writeFile(keyFolder() / "Sample", planted);
             ASSERT_EQ(::chown(keyFolder().c_str(), AsNobody::kNobody, AsNobody::kNobody), 0);
         },
         keyFolder() / "Sample"},
        {"the store open to everyone's writes",
         [&] {
             writeFile(keyFolder() / "Sample", planted);
             // perms::all is 0777, so everyone can write to the store folder.
             fs::permissions(store, fs::perms::all);
         },
         keyFolder() / "Sample"},
        {"Software a link to another folder",
         [&] {
             writeFile(other / "byteQuarry/ShakeStack/Sample", planted);
             fs::create_directories(store);
             // Software inside the store is a link to a folder outside it.
             fs::create_symlink(other, store / "Software");
         },
         other / "byteQuarry/ShakeStack/Sample"},
        {"the store a link to a folder of the player's",
         [&] {
             writeFile(other / "Software/byteQuarry/ShakeStack/Sample", planted);
             fs::create_directories(config_);
             // The store folder itself is a link to a folder the player owns.
             fs::create_symlink(other, store);
         },
         other / "Software/byteQuarry/ShakeStack/Sample"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetProcessRecords();
        fs::remove_all(config_);
        fs::remove_all(other);
        c.plant();
        std::string why;
        // openRegistry fails, with a reason, only for cases whose text starts "the store". For the
        // deeper faults it opens, yet the read and write below must still refuse.
        EXPECT_EQ(platform::openRegistry(why), !std::string(c.what).starts_with("the store")) << why;
        uint8_t got[4] = {};
        EXPECT_FALSE(registryRead(kKey, "Sample", got, sizeof got));
        EXPECT_EQ(registrySize(kKey, "Sample"), 0u);
        const uint8_t mine[] = {1, 2, 3, 4};
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(registryWrite(kKey, "Sample", mine, sizeof mine));
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot save"), std::string::npos);
        EXPECT_EQ(readFile(c.plantedAt), planted);
        // No aside copy is made next to the planted record either.
        EXPECT_FALSE(fs::exists(fs::path(c.plantedAt).replace_filename("Sample.unreadable")));
    }
    // The checks say why.
    fs::remove_all(config_);
    // The store folder is made and handed away so that the exact reason text can be checked.
    fs::create_directories(store);
    ASSERT_EQ(::chown(store.c_str(), AsNobody::kNobody, AsNobody::kNobody), 0);
    std::string why;
    EXPECT_FALSE(platform::openRegistry(why));
    EXPECT_EQ(why, store.string() + " belongs to another user");
}

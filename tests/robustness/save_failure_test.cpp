// Saving onto a full disk or into folders the game may not write: the player is told once of the
// game's own saves and every time a save they asked for fails, the files already there stay as
// they were, and the game plays on with what it has in memory.

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "stored_files.h"

namespace {

using SaveFailure = StoredFilesTest;

// Makes every write fail, as root too, and puts things back.
struct Blocker {
    const char* name;
    std::function<void(const TempHome&)> block;
    std::function<void(const TempHome&)> unblock;
};

std::vector<Blocker> blockers() {
    static rlimit savedLimit;
    static sighandler_t savedSignal;
    return {
        // The kernel refuses every byte past the limit, as a full disk refuses every new block.
        {"FullDisk",
         [](const TempHome&) {
             getrlimit(RLIMIT_FSIZE, &savedLimit);
             savedSignal = signal(SIGXFSZ, SIG_IGN);
             rlimit none = savedLimit;
             none.rlim_cur = 0;
             setrlimit(RLIMIT_FSIZE, &none);
         },
         [](const TempHome&) {
             setrlimit(RLIMIT_FSIZE, &savedLimit);
             signal(SIGXFSZ, savedSignal);
         }},
        // Root writes anywhere, so it sheds its rights for the while instead.
        {"UnwritableFolders",
         [](const TempHome& home) {
             if (geteuid() == 0) {
                 ASSERT_EQ(seteuid(65534), 0);
                 return;
             }
             chmod(home.registryKeyFolder().c_str(), 0555);
             chmod(home.gameDataFolder().c_str(), 0555);
         },
         [](const TempHome& home) {
             if (getuid() == 0) {
                 ASSERT_EQ(seteuid(0), 0);
                 return;
             }
             chmod(home.registryKeyFolder().c_str(), 0755);
             chmod(home.gameDataFolder().c_str(), 0700);
         }},
    };
}

class SaveFailureCase : public SaveFailure, public testing::WithParamInterface<int> {};

// The text of a box as one line: boxes break long lines.
std::string unbroken(std::string text) {
    std::erase(text, '\n');
    return text;
}

TEST_P(SaveFailureCase, TellsThePlayerAndKeepsWhatWasSaved) {
    const Blocker blocker = blockers()[size_t(GetParam())];
    std::vector<std::vector<uint8_t>> before;
    toMainMenu().call([&] {
        playArcade();
        useVersion(0);
        writeAll();
        for (const StoredFile& file : storedFiles()) before.push_back(onDisk(file.path));

        useVersion(1);
        blocker.block(home);
        writeAll();
        writeAll();
        blocker.unblock(home);

        const auto files = storedFiles();
        for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(onDisk(files[i].path), before[i]) << files[i].path;
        EXPECT_EQ(leftovers(), std::vector<std::string>{});
        // The run goes on with the new values.
        EXPECT_EQ(app::theSettings.musicVolume, 80.0f);
        EXPECT_EQ(app::theHighScores.block[0].score[0], 2222);

        // The settings' failure once for all the game's own saves; the saved game, which the
        // player asked for, at each of its two attempts.
        ASSERT_EQ(platform.messageBoxes().size(), 3u);
        const platform::MessageBoxRecord& box = platform.messageBoxes()[0];
        EXPECT_EQ(box.caption, "Super Shake Stack");
        // The folder on the way to the store that refused (as another user, the first not theirs).
        EXPECT_NE(unbroken(box.text).find(home.configHome().string()), std::string::npos) << box.text;
        EXPECT_EQ(box.text.find("will not be kept"), std::string::npos) << box.text;
        EXPECT_TRUE(box.owned);
        for (size_t i : {1u, 2u}) {
            const std::string text = unbroken(platform.messageBoxes()[i].text);
            EXPECT_EQ(text.find("Your game could not be saved"), 0u) << text;
            EXPECT_NE(text.find(home.gameDataFolder().string()), std::string::npos) << text;
        }
        for (const platform::MessageBoxRecord& shown : platform.messageBoxes()) {
            std::stringstream lines(shown.text);
            for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), platform::kMessageBoxColumns);
        }

        // Once there is room again, saves land without another word.
        writeAll();
        for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(onDisk(files[i].path), files[i].bytes()) << files[i].path;
        EXPECT_EQ(platform.messageBoxes().size(), 3u);
    });
    run();
}

INSTANTIATE_TEST_SUITE_P(Blockers, SaveFailureCase, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) { return blockers()[size_t(info.param)].name; });

}  // namespace

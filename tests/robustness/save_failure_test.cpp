// Saving onto a full disk or into folders the game may not write: the player is told once, the
// files already there stay as they were, and the game plays on with what it has in memory.

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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

TEST_P(SaveFailureCase, TellsThePlayerOnceAndKeepsWhatWasSaved) {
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

        ASSERT_EQ(platform.messageBoxes().size(), 1u);
        const platform::MessageBoxRecord& box = platform.messageBoxes()[0];
        EXPECT_EQ(box.caption, "Super Shake Stack");
        EXPECT_NE(box.text.find("cannot save in " + home.registryKeyFolder().string()), std::string::npos) << box.text;
        EXPECT_TRUE(box.owned);

        // Once there is room again, saves land without another word.
        writeAll();
        for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(onDisk(files[i].path), files[i].bytes()) << files[i].path;
        EXPECT_EQ(platform.messageBoxes().size(), 1u);
    });
    run();
}

INSTANTIATE_TEST_SUITE_P(Blockers, SaveFailureCase, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) { return blockers()[size_t(info.param)].name; });

}  // namespace

// The start-up and the files it touches when things are not as they should be: a start that
// cannot show itself, a second copy, planted links, pipes and locks, leftovers of killed writes,
// a home the game cannot write to, and a termination signal.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/instance_lock.h"
#include "platform/save_failure.h"
#include "platform/termination.h"
#include "shell_fixture.h"
#include "support/as_nobody.h"

namespace {

namespace fs = std::filesystem;

using StartupFiles = ShellTest;

// Every file under `folder`, as paths relative to it.
std::vector<std::string> filesUnder(const fs::path& folder) {
    std::vector<std::string> found;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        if (!entry->is_directory()) found.push_back(fs::relative(entry->path(), folder).string());
    return found;
}

// Another copy of the game in a process of its own: it holds the lock on the data folder until
// told to go, and reports on `done` whether it was asked to come forward.
class OtherCopy {
public:
    // `user`: the copy runs as that user instead (root only).
    explicit OtherCopy(const fs::path& dataFolder, std::optional<uid_t> user = std::nullopt) {
        int ready[2], result[2];
        if (::pipe(ready) != 0 || ::pipe(result) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(result[0]);
            if (user && (::setgid(*user) != 0 || ::setuid(*user) != 0)) _exit(2);
            platform::InstanceLock lock;
            std::string error;
            char held = lock.acquire(dataFolder.string(), error) == platform::InstanceLock::Result::Held ? 1 : 0;
            if (::write(ready[1], &held, 1) != 1) _exit(2);
            // Waits up to ten seconds for the request to come forward.
            char raised = 0;
            for (int i = 0; i < 1000 && raised == 0; ++i) {
                raised = platform::InstanceLock::takeRaiseRequest() ? 1 : 0;
                if (raised == 0) usleep(10000);
            }
            if (::write(result[1], &raised, 1) != 1) _exit(2);
            _exit(0);
        }
        ::close(ready[1]);
        ::close(result[1]);
        char held = 0;
        holding_ = ::read(ready[0], &held, 1) == 1 && held == 1;
        ::close(ready[0]);
        result_ = result[0];
    }
    ~OtherCopy() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (result_ >= 0) ::close(result_);
    }
    bool holding() const { return holding_; }
    bool askedToComeForward() {
        char raised = 0;
        return ::read(result_, &raised, 1) == 1 && raised == 1;
    }

private:
    pid_t pid_ = -1;
    int result_ = -1;
    bool holding_ = false;
};

TEST_F(StartupFiles, AStartWithoutADisplayFailsAndWritesNothing) {
    platform.noDisplay = true;
    EXPECT_EQ(run(), app::kStartFailed);
    EXPECT_EQ(platform.windowsCreated(), 0);
    EXPECT_EQ(filesUnder(home.root()), std::vector<std::string>{});
}

TEST_F(StartupFiles, AWindowThatCannotBeMadeFailsAndWritesNoRecord) {
    platform.refuseWindow = true;
    EXPECT_EQ(run(), app::kStartFailed);
    // Only the lock that kept a second copy out while the window was tried.
    EXPECT_EQ(filesUnder(home.root()), std::vector<std::string>{"data/super-shake-stack/lock"});
}

// The lock lives with the files it protects: a second copy started with another runtime folder
// (a terminal without XDG_RUNTIME_DIR, a home shared by two machines) still finds the first.
TEST_F(StartupFiles, ASecondCopyWithAnotherRuntimeFolderHandsOverAndTouchesNothing) {
    fs::create_directories(home.gameDataFolder());
    OtherCopy first(home.gameDataFolder());
    ASSERT_TRUE(first.holding());
    storeSettings(Settings{});
    TempHome::writeFile(crashMarker(), {4, 19, 25, 40});  // the first copy's
    TempHome::writeFile(home.gameDataFolder() / "tdnd_data.dat", {1, 2, 3});
    const auto before = filesUnder(home.root());
    setenv("XDG_RUNTIME_DIR", (home.root() / "elsewhere").c_str(), 1);

    EXPECT_EQ(run(), 0);
    EXPECT_EQ(platform.windowsCreated(), 0);
    EXPECT_TRUE(platform.messageBoxes().empty());
    EXPECT_TRUE(first.askedToComeForward());
    EXPECT_EQ(filesUnder(home.root()), before);
    EXPECT_EQ(TempHome::readFile(home.gameDataFolder() / "tdnd_data.dat"), (std::vector<unsigned char>{1, 2, 3}));
}

// Whatever stands under the lock's name, nobody is signalled: only the kernel's word on who holds
// the lock counts, and a link or pipe is replaced, never written through.
TEST_F(StartupFiles, APlantedLockFileSignalsNobodyAndIsNeverFollowed) {
    const fs::path lock = home.gameDataFolder() / platform::InstanceLock::kFileName;
    const fs::path target = home.root() / "target";
    struct Case {
        const char* what;
        std::function<void(pid_t)> plant;
    };
    const Case cases[] = {
        {"the id of an unrelated process",
         [&](pid_t other) {
             const std::string id = std::to_string(other) + "\n";
             TempHome::writeFile(lock, {id.begin(), id.end()});
         }},
        {"a link to another file", [&](pid_t) { fs::create_symlink(target, lock); }},
        {"a pipe", [&](pid_t) { ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(home.gameDataFolder());
        fs::remove(lock);
        TempHome::writeFile(target, {7, 7, 7});
        // A bystander that SIGUSR1 would end.
        const pid_t bystander = fork();
        if (bystander == 0) {
            pause();
            _exit(0);
        }
        c.plant(bystander);

        platform::HeadlessPlatform local;
        ShellHooks localHooks;
        localHooks.frame = [](Engine&) {};
        local.script().frames(1);
        EXPECT_EQ(runGame(local, localHooks), 0);
        EXPECT_EQ(local.windowsCreated(), 1);

        int status = 0;
        EXPECT_EQ(waitpid(bystander, &status, WNOHANG), 0) << "the bystander was signalled";
        ::kill(bystander, SIGKILL);
        waitpid(bystander, &status, 0);
        EXPECT_EQ(TempHome::readFile(target), (std::vector<unsigned char>{7, 7, 7}));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lock)));
    }
}

TEST_F(StartupFiles, ALinkOrPipeAsCrashMarkerIsReplacedNeverFollowed) {
    const fs::path target = home.root() / "target";
    for (bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "pipe" : "link");
        storeSettings(Settings{});
        TempHome::writeFile(target, {7, 7, 7, 7, 7, 7});
        fs::create_directories(home.gameDataFolder());
        fs::remove(crashMarker());
        if (pipe) ASSERT_EQ(mkfifo(crashMarker().c_str(), 0600), 0);
        else fs::create_symlink(target, crashMarker());

        platform::HeadlessPlatform local;
        ShellHooks localHooks;
        std::vector<unsigned char> marker;
        bool regular = false;
        localHooks.frame = [&](Engine&) {
            regular = fs::is_regular_file(fs::symlink_status(crashMarker()));
            marker = TempHome::readFile(crashMarker()).value_or(std::vector<unsigned char>{});
        };
        local.script().frames(1);
        EXPECT_EQ(runGame(local, localHooks), 0);
        EXPECT_TRUE(regular);
        EXPECT_EQ(marker, (std::vector<unsigned char>{4, 19, 25, 40}));
        EXPECT_EQ(TempHome::readFile(target), (std::vector<unsigned char>{7, 7, 7, 7, 7, 7}));
        EXPECT_FALSE(fs::exists(fs::symlink_status(crashMarker())));
    }
}

TEST_F(StartupFiles, LeftoversOfKilledWritesGoAtStartAndNothingElse) {
    storeSettings(Settings{});
    const std::vector<fs::path> leftovers = {
        home.gameDataFolder() / ".tdnd_data.dat.aB3xYz",
        home.gameDataFolder() / ".ss.dat.000000",
        home.registryKeyFolder() / ".Settings.Qw12Er",
        home.configHome() / "super-shake-stack/Software/Brightfen/ShakeStack/.InstallVersion.zzzzzz",
    };
    const std::vector<fs::path> kept = {
        home.gameDataFolder() / "tdnd_data.dat",
        home.gameDataFolder() / ".hidden",
        home.gameDataFolder() / ".notes.txt.backup",
        home.gameDataFolder() / ".x.toolong1",
        // Only the names of the store's own records, and not in folders below its keys.
        home.registryKeyFolder() / ".notes.Qw12Er",
        home.registryKeyFolder() / "photos/.Settings.abcdef",
        home.configHome() / "super-shake-stack/.Settings.Qw12Er",
    };
    for (const fs::path& path : leftovers) TempHome::writeFile(path, {1});
    for (const fs::path& path : kept) TempHome::writeFile(path, {2});
    platform.script().frames(1);
    run();
    for (const fs::path& path : leftovers) EXPECT_FALSE(fs::exists(path)) << path;
    for (const fs::path& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
}

// With no folder of the player's own the game plays, writes nothing anywhere and says so once.
TEST_F(StartupFiles, AHomeThatCannotTakeTheFilesRunsWithoutSavingAndSaysSoOnce) {
    // A file where the home folder should be: not even root can make folders under it.
    const fs::path notAFolder = home.root() / "home-is-a-file";
    TempHome::writeFile(notAFolder, {1});
    setenv("HOME", notAFolder.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    const fs::path started = home.root() / "started-here";
    fs::create_directories(started);
    fs::current_path(started);

    useApplication();
    eachFrame = [&](Engine&) {
        theSettings.musicVolume = 12.0f;
        EXPECT_FALSE(app::saveSettings());
        // The game's own saves are not news; one the player asked for is.
        platform::reportSaveFailure("anywhere", ENOSPC);
    };
    platform.script().frames(2);
    EXPECT_EQ(run(), 0);

    ASSERT_EQ(platform.messageBoxes().size(), 1u);
    const std::string& text = platform.messageBoxes()[0].text;
    EXPECT_NE(text.find("without saving"), std::string::npos) << text;
    EXPECT_TRUE(platform.messageBoxes()[0].owned);
    EXPECT_EQ(filesUnder(home.root()), (std::vector<std::string>{"home-is-a-file"}));
    EXPECT_FALSE(platform::savingDisabled()) << "the next run starts afresh";
}

TEST_F(StartupFiles, AReadOnlyDataFolderRunsWithoutSavingAndWritesNothingThere) {
    storeSettings(Settings{});
    TempHome::writeFile(home.gameDataFolder() / "tdnd_data.dat", {1, 2, 3});
    fs::permissions(home.gameDataFolder(), fs::perms::owner_read | fs::perms::owner_exec);
    const auto before = filesUnder(home.root());
    useApplication();
    platform.script().frames(2);
    {
        AsNobody nobody(home.root());
        ASSERT_TRUE(nobody.ok());
        ASSERT_NE(geteuid(), 0u);
        EXPECT_EQ(run(), 0);
    }
    ASSERT_EQ(platform.messageBoxes().size(), 1u);
    const std::string& text = platform.messageBoxes()[0].text;
    EXPECT_NE(text.find("without saving"), std::string::npos) << text;
    EXPECT_EQ(filesUnder(home.root()), before);
    EXPECT_EQ(TempHome::readFile(home.gameDataFolder() / "tdnd_data.dat"), (std::vector<unsigned char>{1, 2, 3}));
    fs::permissions(home.gameDataFolder(), fs::perms::owner_all);
}

// Nobody answers a box after SIGTERM: the game closes as the player would, says it on standard
// error, and a failed close-time save does not wait for a click.
TEST_F(StartupFiles, ATerminationSignalClosesWithoutWaitingForThePlayer) {
    useApplication();
    platform.closeWhenScriptEnds = false;
    bool reachedAfterSignal = false;
    eachFrame = [&](Engine&) {
        if (frames == 3) ::raise(SIGTERM);
    };
    platform.script().frames(10).call([&] { reachedAfterSignal = true; });
    // The close-time save fails, as on a read-only disk.
    hooks.makeApplication = [&](Engine& engine) {
        struct FailingSave final : ShellApplication {
            std::function<void()> onFrame;
            void frame() override { onFrame(); }
            bool inPauseState() const override { return false; }
            void setPaused(bool, bool) override {}
            void saveOnExit() override { platform::reportSaveFailure("/read-only", EROFS); }
            void clearHoverGlow() override {}
            void setDisplay(Display*) override {}
            void reloadAfterModeChange() override {}
            void syncCursorOption() override {}
        };
        auto made = std::make_unique<FailingSave>();
        made->onFrame = [this, &engine] { onFrame(engine); };
        return std::unique_ptr<ShellApplication>(std::move(made));
    };
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(frames, 3);
    EXPECT_FALSE(reachedAfterSignal);
    EXPECT_TRUE(platform.messageBoxes().empty());
    EXPECT_NE(said.find("Terminated"), std::string::npos) << said;
    EXPECT_NE(said.find("/read-only"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(crashMarker()));
    // The handlers go with the run: the test process dies of SIGTERM again.
    struct sigaction now {};
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
    platform::clearTermination();
}

}  // namespace

namespace {

// A box and standard error that say why the game keeps nothing, naming `path` whole.
void expectRunWithoutSaving(const platform::HeadlessPlatform& platform, const std::string& said,
                            const std::string& path) {
    ASSERT_EQ(platform.messageBoxes().size(), 1u);
    const std::string& text = platform.messageBoxes()[0].text;
    EXPECT_NE(text.find("without saving"), std::string::npos) << text;
    EXPECT_NE(said.find(path), std::string::npos) << said;
}

TEST_F(StartupFiles, ALinkedSettingsFolderIsNeitherUsedNorCleaned) {
    const fs::path mine = home.root() / "mine";
    const std::vector<fs::path> players = {mine / ".profile.backup", mine / ".thesis.draft1",
                                           mine / "photos/.album.index1", mine / ".Settings.Qw12Er"};
    for (const fs::path& path : players) TempHome::writeFile(path, {3});
    fs::create_directories(home.configHome());
    fs::create_symlink(mine, home.configHome() / "super-shake-stack");
    useApplication();
    platform.script().frames(1);
    platform.echoMessageBoxes = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(), 0);
    expectRunWithoutSaving(platform, testing::internal::GetCapturedStderr(),
                           (home.configHome() / "super-shake-stack").string());
    for (const fs::path& path : players) EXPECT_EQ(TempHome::readFile(path), (std::vector<unsigned char>{3})) << path;
    EXPECT_EQ(filesUnder(mine).size(), players.size());
}

// Another user's settings are not the player's, nor is their folder a place to write to.
TEST_F(StartupFiles, ASettingsFolderOfAnotherUserIsNotReadAndTakesNoWrite) {
    Settings planted;
    planted.musicVolume = 12.0f;
    storeSettings(planted);
    const fs::path store = home.configHome() / "super-shake-stack";
    for (const auto& entry : fs::recursive_directory_iterator(store))
        ASSERT_EQ(::lchown(entry.path().c_str(), AsNobody::kNobody, AsNobody::kNobody), 0);
    ASSERT_EQ(::lchown(store.c_str(), AsNobody::kNobody, AsNobody::kNobody), 0);
    const auto before = filesUnder(store);
    useApplication();
    float volume = -1;
    eachFrame = [&](Engine&) { volume = theSettings.musicVolume; };
    platform.script().frames(1);
    platform.echoMessageBoxes = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(), 0);
    expectRunWithoutSaving(platform, testing::internal::GetCapturedStderr(),
                           store.string() + " belongs to another user");
    EXPECT_EQ(volume, Settings{}.musicVolume);
    EXPECT_EQ(filesUnder(store), before);
    EXPECT_EQ(storedSettings(), planted);
}

// Without the lock the game never runs as the only copy: it hands over to the copy that holds it,
// or plays without saving and says why.
TEST_F(StartupFiles, NoLockNoSecondCopyThatSaves) {
    const fs::path lock = home.gameDataFolder() / platform::InstanceLock::kFileName;
    struct Case {
        const char* what;
        std::function<void()> plant;      // before the first copy starts
        std::function<void()> meanwhile;  // while it runs
        std::optional<uid_t> firstUser;
        bool handsOver;  // the second copy ends at once; else it plays without saving
    };
    const Case cases[] = {
        {"a lock file of another owner",
         [&] {
             TempHome::writeFile(lock, {});
             ASSERT_EQ(::lchown(lock.c_str(), AsNobody::kNobody, AsNobody::kNobody), 0);
         },
         {},
         std::nullopt,
         true},
        {"a lock file at mode 000",
         [&] {
             TempHome::writeFile(lock, {});
             fs::permissions(lock, fs::perms::none);
         },
         {},
         std::nullopt,
         true},
        {"a folder holding a file as the lock",
         [&] { TempHome::writeFile(lock / "inside", {}); },
         {},
         std::nullopt,
         false},
        {"the lock file deleted while the first copy runs", {}, [&] { fs::remove(lock); }, std::nullopt, false},
        {"another user's copy",
         [&] {
             // The folders on the way let others pass, as a home folder often does.
             fs::permissions(home.root(), fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
         },
         {},
         AsNobody::kNobody,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(home.dataHome());
        fs::remove_all(home.configHome());
        fs::create_directories(home.gameDataFolder());
        if (c.plant) c.plant();
        OtherCopy first(home.gameDataFolder(), c.firstUser);
        ASSERT_TRUE(first.holding());
        if (c.meanwhile) c.meanwhile();

        platform::HeadlessPlatform local;
        ShellHooks localHooks;
        bool marked = false;
        localHooks.frame = [&](Engine&) { marked = fs::exists(fs::symlink_status(crashMarker())); };
        local.script().frames(1);
        local.echoMessageBoxes = true;
        testing::internal::CaptureStderr();
        EXPECT_EQ(runGame(local, localHooks), 0);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(marked) << "ran as the only copy";
        if (c.handsOver) {
            EXPECT_EQ(local.windowsCreated(), 0);
            EXPECT_TRUE(first.askedToComeForward());
        } else {
            EXPECT_EQ(local.windowsCreated(), 1);
            expectRunWithoutSaving(local, said, home.gameDataFolder().string());
            EXPECT_FALSE(fs::exists(home.configHome())) << "nothing is saved";
        }
    }
}

// Whatever stands where the crash marker goes, a start that finds it takes the last run as not
// ended normally, and says so when it is not the game's own file.
TEST_F(StartupFiles, ACrashMarkerTheGameCannotUseStillTellsOfAnUncleanEnd) {
    struct Case {
        const char* what;
        std::function<void()> plant;
        bool said;
    };
    const Case cases[] = {
        {"the game's own",
         [&] {
             TempHome::writeFile(crashMarker(), {4, 19, 25, 40});
         },
         false},
        {"a folder", [&] { TempHome::writeFile(crashMarker() / "inside", {1}); }, true},
        {"an empty file at mode 000",
         [&] {
             TempHome::writeFile(crashMarker(), {});
             fs::permissions(crashMarker(), fs::perms::none);
         },
         true},
        {"another owner's",
         [&] {
             TempHome::writeFile(crashMarker(), {4, 19, 25, 40});
             ASSERT_EQ(::lchown(crashMarker().c_str(), AsNobody::kNobody, AsNobody::kNobody), 0);
         },
         true},
    };
    Settings chosen;
    chosen.musicVolume = 12.0f;
    chosen.windowed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(home.dataHome());
        storeSettings(chosen);
        fs::create_directories(home.gameDataFolder());
        c.plant();

        platform::HeadlessPlatform local;
        ShellHooks localHooks;
        localHooks.frame = [](Engine&) {};
        local.script().frames(1);
        testing::internal::CaptureStderr();
        EXPECT_EQ(runGame(local, localHooks), 0);
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(storedSettings());
        EXPECT_EQ(storedSettings()->windowed, 1) << "the display went back to a window";
        EXPECT_EQ(storedSettings()->musicVolume, chosen.musicVolume) << "the volumes stay";
        const size_t boxes = c.said ? 1 : 0;
        EXPECT_EQ(local.messageBoxes().size(), boxes);
        if (c.said) {
            EXPECT_NE(said.find(crashMarker().string()), std::string::npos) << said;
        }
        ::fs::remove_all(crashMarker());
    }
}

}  // namespace

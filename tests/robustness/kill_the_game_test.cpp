// The game itself killed (SIGKILL) at random moments while it runs and saves, 100 times on the
// same folders: every saved game that was complete before a kill is still there, whole, after the
// next start, which finds the crash marker of the killed run.
//
// The game is this test program run again as a worker (KillTheGame.Worker): the real start-up and
// application on the headless platform, which saves the game the player asked to keep over and
// over between frames of the main menu. It reports on file descriptor 3:
//   'K' or 'L' once started: the saved game is there and passes every check (kept), or not (lost);
//   'S' after each save that reached the disk.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

#include "stored_files.h"

extern char** environ;

namespace {

constexpr int kKills = 100;
// After the worker has started: long enough for several saves and frames in between.
constexpr int kMaxDelayMicroseconds = 60000;
constexpr const char* kWorkerRoot = "SSS_KILL_WORKER_ROOT";

constexpr int kReportFd = 3;

void tell(char what) {
    if (::write(kReportFd, &what, 1) != 1) std::_Exit(2);
}

using KillTheGame = StoredFilesTest;

// The worker: runs until it is killed.
TEST_F(KillTheGame, Worker) {
    const char* root = std::getenv(kWorkerRoot);
    if (root == nullptr) GTEST_SKIP() << "run by KillTheGame.SavedGamesSurviveEveryKill";
    const std::string base = root;
    setenv("HOME", (base + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (base + "/runtime").c_str(), 1);

    toMainMenu().call([&] {
        app().game->mode = modes::Arcade;
        tell(app().game->saveFileExists() ? 'K' : 'L');
        playArcade();
    });
    for (int i = 0; i < 20000; ++i) {
        script().call([this, i] {
            useVersion(i % 2);
            if (app().game->writeSave(modes::saveFileName(modes::Arcade))) tell('S');
        });
        script().frames(1);
    }
    run();
}

pid_t startWorker(const std::string& root, int& output) {
    int pipe[2];
    if (::pipe(pipe) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The reading end may sit where the report goes: closed first, then the writing end put there.
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], kReportFd);
    if (pipe[1] != kReportFd) posix_spawn_file_actions_addclose(&actions, pipe[1]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) environment.emplace_back(*variable);
    environment.push_back(std::string(kWorkerRoot) + "=" + root);
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe", filter = "--gtest_filter=KillTheGame.Worker";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t child = -1;
    if (posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv, envp.data()) != 0) child = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    output = pipe[0];
    return child;
}

TEST_F(KillTheGame, SavedGamesSurviveEveryKill) {
    const std::string root = home.root().string();
    std::mt19937 random(2025);
    std::uniform_int_distribution<int> delay(0, kMaxDelayMicroseconds);
    bool completeSaveOnDisk = false;
    int savesBeforeKills = 0, keptAfterKills = 0, killedMidWrite = 0;

    for (int attempt = 0; attempt < kKills; ++attempt) {
        int output = -1;
        const pid_t worker = startWorker(root, output);
        ASSERT_GT(worker, 0);
        char started = 0;
        const bool ready = ::read(output, &started, 1) == 1;
        if (ready && completeSaveOnDisk) {
            ++savesBeforeKills;
            if (started == 'K') ++keptAfterKills;
            EXPECT_EQ(started, 'K') << "the start after kill " << attempt << " lost a complete save";
        }
        if (ready) usleep(static_cast<useconds_t>(delay(random)));
        ::kill(worker, SIGKILL);
        if (!ready) ::close(output);
        int status = 0;
        ASSERT_EQ(waitpid(worker, &status, 0), worker);
        ASSERT_TRUE(ready) << "the worker did not start";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the worker ended on its own";

        // Everything the worker said before it died.
        char said[4096];
        for (ssize_t got; (got = ::read(output, said, sizeof said)) > 0;)
            for (ssize_t i = 0; i < got; ++i)
                if (said[i] == 'S') completeSaveOnDisk = true;
        ::close(output);
        if (!leftovers().empty()) ++killedMidWrite;
    }
    // The start after the last kill, in this process; it also clears what killed writes left.
    bool lastKept = false;
    std::vector<std::string> left;
    toMainMenu().call([&] {
        app().game->mode = modes::Arcade;
        lastKept = app().game->saveFileExists();
        left = leftovers();
    });
    run();
    if (completeSaveOnDisk) {
        ++savesBeforeKills;
        if (lastKept) ++keptAfterKills;
    }
    EXPECT_EQ(left, std::vector<std::string>{});

    EXPECT_GT(savesBeforeKills, kKills / 2) << "too few kills came after a complete save to show anything";
    EXPECT_EQ(keptAfterKills, savesBeforeKills);
    RecordProperty("KillsAfterACompleteSave", savesBeforeKills);
    RecordProperty("KilledWithATemporaryFileOnDisk", killedMidWrite);
    std::printf("%d kills after a complete save, %d saves kept, %d kills left a temporary file\n", savesBeforeKills,
                keptAfterKills, killedMidWrite);
}

}  // namespace

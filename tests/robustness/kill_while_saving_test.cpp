// The program killed at random moments while it writes its files: every file is afterwards the
// old or the new version, never a mix, and the next start reads it.
//
// The game encodes two versions of each stored file (settings, high scores, a saved game); a
// small writer process (writer/kill_writer.cpp) keeps replacing the files with them in turn
// through the game's atomic file write, the one every save goes through, and SIGKILL stops it
// after a random delay. A process of its own instead of a fork of the game keeps a kill to a few
// milliseconds, so the 100 of them take a second or two.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "stored_files.h"

extern char** environ;

namespace {

using KillWhileSaving = StoredFilesTest;

constexpr int kKills = 100;
constexpr int kMaxDelayMicroseconds = 4000;

// Starts the writer with its standard output on a pipe; the pipe's reading end comes back.
pid_t startWriter(const std::vector<std::string>& arguments, int& output) {
    int pipe[2];
    if (::pipe(pipe) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawn(&child, KILL_WRITER, &actions, nullptr, argv.data(), environ) != 0) child = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    output = pipe[0];
    return child;
}

TEST_F(KillWhileSaving, EveryFileIsTheOldOrTheNewVersionAndTheNextStartReadsIt) {
    int killedMidWrite = 0;
    toMainMenu().call([&] {
        playArcade();
        const auto files = storedFiles();
        std::vector<std::vector<uint8_t>> versions[2];
        std::vector<std::string> arguments{KILL_WRITER};
        // Each target with the copies of its two versions, filled in below.
        for (const StoredFile& file : files) {
            arguments.push_back(file.path.string());
            arguments.resize(arguments.size() + 2);
        }
        for (int version : {1, 0}) {
            useVersion(version);
            for (size_t i = 0; i < files.size(); ++i) {
                versions[version].push_back(files[i].bytes());
                const std::filesystem::path copy =
                    home.root() / (files[i].path.filename().string() + std::to_string(version));
                TempHome::writeFile(copy, {versions[version][i].begin(), versions[version][i].end()});
                arguments[1 + 3 * i + 1 + size_t(version)] = copy.string();
            }
        }
        // Version 0 through the game's own saves.
        writeAll();

        std::mt19937 random(2024);
        std::uniform_int_distribution<int> delay(0, kMaxDelayMicroseconds);
        for (int attempt = 0; attempt < kKills; ++attempt) {
            int output = -1;
            const pid_t writer = startWriter(arguments, output);
            ASSERT_GT(writer, 0) << "cannot start " << KILL_WRITER;
            char ready = 0;
            const bool started = ::read(output, &ready, 1) == 1;
            ::close(output);
            if (started) usleep(static_cast<useconds_t>(delay(random)));
            ::kill(writer, SIGKILL);
            int status = 0;
            ASSERT_EQ(waitpid(writer, &status, 0), writer);
            ASSERT_TRUE(started) << "the writer did not start";
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own";

            if (!leftovers().empty()) ++killedMidWrite;
            for (size_t i = 0; i < files.size(); ++i) {
                const std::vector<uint8_t> now = onDisk(files[i].path);
                ASSERT_TRUE(now == versions[0][i] || now == versions[1][i])
                    << files[i].path << " after kill " << attempt << ": " << now.size() << " bytes of neither version";
            }
            // What the next start reads.
            app::loadSettings();
            EXPECT_TRUE(app::theSettings.musicVolume == 20.0f || app::theSettings.musicVolume == 80.0f);
            app::loadHighScores();
            const int top = app::theHighScores.block[0].score[0];
            EXPECT_TRUE(top == 1111 || top == 2222) << top;
            ASSERT_TRUE(app().game->saveFileExists()) << "after kill " << attempt;
        }
        // The next complete save clears what the killed writes left behind.
        useVersion(1);
        writeAll();
        EXPECT_EQ(leftovers(), std::vector<std::string>{});
    });
    run();
    RecordProperty("KilledWithATemporaryFileOnDisk", killedMidWrite);

    // A real next start on the same folders.
    app::theSettings = app::Settings{};
    platform::HeadlessPlatform next;
    float volume = -1;
    next.script().frames(kTitleFadeFrames).call([&] { volume = app::theSettings.musicVolume; });
    runGame(next, hooks);
    EXPECT_EQ(volume, 80.0f);
    EXPECT_TRUE(next.messageBoxes().empty());
    // Drawn or, once the main menu stands still, waited through.
    EXPECT_GE(next.framesStarted() + next.framesWaited(), kTitleFadeFrames);
}

}  // namespace

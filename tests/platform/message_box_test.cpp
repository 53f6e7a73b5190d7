// Message boxes as the player sees them: lines that fit the screen, and no box at all once a
// termination signal has come (nobody is there to click it).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/headless/headless_platform.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/termination.h"

namespace {

std::string unbroken(std::string text) {
    std::erase(text, '\n');
    return text;
}

TEST(MessageBoxText, LongLinesBreakAtSpacesAndSlashesAndEveryCharacterStays) {
    struct Case {
        std::string text;
        std::string wrapped;
    };
    const Case cases[] = {
        {"short", "short"},
        {"two\nlines", "two\nlines"},
        {"aaa bbb ccc", "aaa\nbbb\nccc"},
        {"/home/a/b/c", "/home/\na/b/c"},
        {"abcdefghij", "abcdef\nghij"},
        {"ends\n", "ends\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::wrapMessageText(c.text, 6), c.wrapped) << c.text;

    // A path as long as a deep home folder makes it, in the sentence the save failure uses.
    const std::string path = "/" + std::string(3000, 'd') + "/super-shake-stack";
    const std::string text = "The game cannot save in " + path + " (No space left on device).";
    const std::string wrapped = platform::wrapMessageText(text, platform::kMessageBoxColumns);
    std::stringstream lines(wrapped);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), platform::kMessageBoxColumns);
    EXPECT_NE(unbroken(wrapped).find(path), std::string::npos);
}

TEST(MessageBoxText, EveryBoxIsBrokenToTheWidthAndNoneShowsAfterATerminationSignal) {
    platform::HeadlessPlatform headless;
    const std::string longText(500, 'x');
    headless.showMessageBox("caption", longText.c_str(), false);
    ASSERT_EQ(headless.messageBoxes().size(), 1u);
    EXPECT_EQ(unbroken(headless.messageBoxes()[0].text), longText);
    EXPECT_NE(headless.messageBoxes()[0].text.find('\n'), std::string::npos);

    platform::installTerminationHandlers();
    ::raise(SIGTERM);
    testing::internal::CaptureStderr();
    headless.showMessageBox("caption", "after the signal", false);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(headless.messageBoxes().size(), 1u);
    EXPECT_NE(said.find("after the signal"), std::string::npos);
    platform::removeTerminationHandlers();
    platform::clearTermination();
}

// True once the process is gone or a zombie: dead either way.
bool dead(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

// A box shown through a child process (SDL does so on X11) is taken down by a termination signal,
// and dies with the game instead of staying on screen with nobody to answer it.
TEST(MessageBoxText, ABoxInAChildProcessGoesWithATerminationSignalOrTheGame) {
    for (bool signalled : {true, false}) {
        SCOPED_TRACE(signalled ? "SIGTERM while the box is up" : "the game killed");
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t game = fork();
        if (game == 0) {
            platform::installTerminationHandlers();
            const platform::MessageBoxShowing showing;
            const pid_t box = fork();
            if (box == 0) {
                for (;;) pause();
            }
            const int id = box;
            if (::write(pipe[1], &id, sizeof id) != sizeof id) _exit(2);
            if (!signalled) {
                for (;;) pause();  // killed by the test
            }
            // Give the box time to get going, then the signal.
            usleep(100000);
            ::raise(SIGTERM);
            int status = 0;
            waitpid(box, &status, 0);
            _exit(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? 0 : 3);
        }
        ::close(pipe[1]);
        int box = 0;
        ASSERT_EQ(::read(pipe[0], &box, sizeof box), static_cast<ssize_t>(sizeof box));
        ::close(pipe[0]);
        int status = 0;
        if (!signalled) {
            ::kill(game, SIGKILL);
            waitpid(game, &status, 0);
            bool gone = false;
            for (int i = 0; i < 500 && !gone; ++i) {
                gone = dead(box);
                if (!gone) usleep(10000);
            }
            EXPECT_TRUE(gone) << "the box outlived the game";
            if (!gone) ::kill(box, SIGKILL);
        } else {
            waitpid(game, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the box was not taken down";
        }
    }
}

TEST(VideoDriver, OnlyTheDesktopsDisplayServersUnlessThePlayerNamesOne) {
    EXPECT_STREQ(platform::desktopVideoDrivers(nullptr, nullptr), "x11");
    EXPECT_STREQ(platform::desktopVideoDrivers("", ""), "x11");
    EXPECT_STREQ(platform::desktopVideoDrivers(nullptr, "wayland-0"), "x11,wayland");
    EXPECT_EQ(platform::desktopVideoDrivers("kmsdrm", nullptr), nullptr);
    EXPECT_EQ(platform::desktopVideoDrivers("dummy", "wayland-0"), nullptr);
}

}  // namespace

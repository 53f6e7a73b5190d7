// Message boxes as the player sees them: lines that fit the screen, and no box at all once a
// termination signal has come (nobody is there to click it).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/fatal.h"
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
    const std::string path = std::string("/").append(3000, 'd') + "/super-shake-stack";
    const std::string text = "The game cannot save in " + path + " (No space left on device).";
    const std::string wrapped = platform::wrapMessageText(text, platform::kMessageBoxColumns);
    std::stringstream lines(wrapped);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), platform::kMessageBoxColumns);
    EXPECT_NE(unbroken(wrapped).find(path), std::string::npos);
}

// Characters, not bytes: a line never ends inside one, and a line of 64 Cyrillic letters is a
// line of 64 characters (128 bytes).
TEST(MessageBoxText, LinesAreCountedAndCutInCharacters) {
    struct Case {
        std::string text;
        std::string wrapped;
    };
    const Case cases[] = {
        {"ЯЯЯЯЯЯя", "ЯЯЯЯЯЯ\nя"},     {"aaaaaЯbbb", "aaaaaЯ\nbbb"}, {"日本語 テキスト", "日本語\nテキスト"},
        {"/дом/ябло", "/дом/\nябло"}, {"€€€€€€", "€€€€€€"},         {"😀😀😀😀😀😀😀", "😀😀😀😀😀😀\n😀"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::wrapMessageText(c.text, 6), c.wrapped) << c.text;
}

TEST(MessageBoxText, WhatABoxCannotDrawShowsAsAQuestionMark) {
    struct Case {
        std::string text;
        std::string unicode, ascii;
    };
    const Case cases[] = {
        {"plain text\nline two", "plain text\nline two", "plain text\nline two"},
        {"Файл Я.dat", "Файл Я.dat", "???? ?.dat"},
        {"naïve 日本", "naïve 日本", "na?ve ??"},
        {"bell\a tab\t esc\x1b[1m", "bell? tab? esc?[1m", "bell? tab? esc?[1m"},
        {"c1 \xc2\x9b end", "c1 ? end", "c1 ? end"},
        {"cut \xd0", "cut ?", "cut ?"},
        {"bad \xff\xfe", "bad ??", "bad ??"},
        {"overlong \xe0\x80\xaf", "overlong ???", "overlong ???"},
        {"surrogate \xed\xa0\x80", "surrogate ???", "surrogate ???"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::showableText(c.text, true), c.unicode) << c.unicode;
        EXPECT_EQ(platform::showableText(c.text, false), c.ascii) << c.ascii;
    }
}

// Whether an X box gets Unicode is the user's locale's to say; with none set it is ASCII.
TEST(MessageBoxText, OnlyAUtf8LocaleGetsMoreThanAscii) {
    const char* kept = std::getenv("LC_ALL");
    const std::string before = kept != nullptr ? kept : "";
    const struct {
        const char* lcAll;
        bool utf8;
    } cases[] = {{"C.UTF-8", true}, {"C", false}, {"POSIX", false}, {"xx_NOWHERE.UTF-8", false}, {"", false}};
    for (const auto& c : cases) {
        setenv("LC_ALL", c.lcAll, 1);
        if (c.lcAll[0] == '\0') unsetenv("LC_ALL");
        const char* lang = std::getenv("LANG");
        const std::string langBefore = lang != nullptr ? lang : "";
        unsetenv("LANG");
        unsetenv("LC_CTYPE");
        EXPECT_EQ(platform::environmentLocaleIsUtf8(), c.utf8) << c.lcAll;
        if (lang != nullptr) setenv("LANG", langBefore.c_str(), 1);
    }
    if (kept != nullptr) setenv("LC_ALL", before.c_str(), 1);
    else unsetenv("LC_ALL");
}

TEST(MessageBoxText, ALongPathLosesItsMiddleAndKeepsItsEnds) {
    const std::string deep = std::string("/home/").append(4000, 'd') + "/super-shake-stack";
    struct Case {
        std::string text;
        std::string shortened;
    };
    const Case cases[] = {
        {"short /a/b/file stays", "short /a/b/file stays"},
        {"/abcdefghijkl/mn and more", "/a...kl/mn and more"},
        {"no slash abcdefghijklmnopqrstuvwxyz", "no slash abcdefghijklmnopqrstuvwxyz"},
        {"in /ЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯ (gone)", "in /Я...ЯЯЯЯЯ (gone)"},
        {"two\n/abcdefghijkl/mn\n/abcdefghijkl/mn.", "two\n/a...kl/mn\n/a...l/mn."},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::shortenLongPaths(c.text, 10), c.shortened) << c.text;

    // As a box shows it: the path's first 39 and last 78 characters, the lines within the width.
    const std::string text = "The game cannot save in " + deep + " (No space left on device).";
    EXPECT_EQ(platform::shortenLongPaths(text, platform::kLongestShownPath),
              std::string("The game cannot save in /home/").append(33, 'd') + std::string("...").append(60, 'd') +
                  "/super-shake-stack (No space left on device).");
    std::stringstream lines(platform::messageBoxText(text, platform::kMessageBoxColumns, true));
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) EXPECT_LE(line.size(), platform::kMessageBoxColumns);
    EXPECT_LE(count, 4);
}

// The whole of a long message reaches standard error and the box: nothing is cut at a fixed size.
TEST(MessageBoxText, AFatalErrorNamingADeepPathIsToldWhole) {
    platform::HeadlessPlatform headless;
    headless.boxesShowUnicode = false;
    static platform::HeadlessPlatform* shownOn = nullptr;
    shownOn = &headless;
    platform::setFatalHandler([](const char* message) { shownOn->showMessageBox("ERROR", message, false, false); });
    const std::string path = std::string("/home/я/").append(4040, 'p') + "/end.dat";
    testing::internal::CaptureStderr();
    platform::reportFatal("Cannot read %s.", path.c_str());
    const std::string said = testing::internal::GetCapturedStderr();
    platform::setFatalHandler(nullptr);
    EXPECT_EQ(said, "ERROR: Cannot read " + path + ".\n");
    ASSERT_EQ(headless.messageBoxes().size(), 1u);
    EXPECT_EQ(unbroken(headless.messageBoxes()[0].text),
              std::string("Cannot read /home/?/").append(31, 'p') + std::string("...").append(69, 'p') + "/end.dat.");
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

/*
 * Tests the command-line front end in two ways. parseCommandLine is checked for the action and
 * refused argument it picks from each argument list. answerFor is checked for the exit status and
 * the text on both streams for help, version, mistakes and refused arguments. shownArgument's
 * escaping is checked directly and again inside the error text, and answerCommandLine is run
 * against a stream that cannot be written.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/version.h"
#include "support/command_line_answer.h"

using app::CommandLineAction;

namespace {

using Answer = CommandLineAnswer;

// Lets each test pass only the arguments it cares about; the result's status, out and err are what
// the tests compare.
Answer answer(std::vector<const char*> args) { return answerFor(std::move(args)); }

// rfind with position 0 only tries a match at the very start, so "Usage: x" with "Usage" gives 0
// and true; an empty start always matches.
bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// The table pins the reading order. The first option that decides wins, and after "--" every word
// is refused. "--verify-replay" swallows the next word whatever it is, even "--help", and with no
// next word it is refused itself.
TEST(CommandLine, EachArgumentListAsksForOneThing) {
    struct Case {
        std::vector<const char*> args;
        CommandLineAction action;
        // Empty when nothing is refused; the {""} case refuses an empty word, so there only the
        // action tells refusal from acceptance.
        const char* refused;
    };
    using A = CommandLineAction;
    const Case cases[] = {
        {{}, A::StartGame, ""},
        {{"--"}, A::StartGame, ""},
        {{"--help"}, A::ShowHelp, ""},
        {{"-h"}, A::ShowHelp, ""},
        {{"--version"}, A::ShowVersion, ""},
        {{"--help", "--bogus"}, A::ShowHelp, ""},  // read in order: the first that decides wins
        {{"--version", "--help"}, A::ShowVersion, ""},
        {{"--bogus", "--help"}, A::Refuse, "--bogus"},
        {{"--HELP"}, A::Refuse, "--HELP"},
        {{"--vers"}, A::Refuse, "--vers"},
        {{"-v"}, A::Refuse, "-v"},
        {{"save.dat"}, A::Refuse, "save.dat"},
        {{"-"}, A::Refuse, "-"},
        {{"--", "--help"}, A::Refuse, "--help"},  // after "--" nothing is an option
        {{""}, A::Refuse, ""},
        {{"--verify-replay", "game.ssr", "--help"}, A::VerifyReplay, ""},  // the file is taken whatever it is
        {{"--verify-replay", "--help"}, A::VerifyReplay, ""},
        {{"--verify-replay"}, A::Refuse, "--verify-replay"},
        {{"--", "--verify-replay", "game.ssr"}, A::Refuse, "--verify-replay"},
    };
    for (const Case& c : cases) {
        // argv[0] is the program name, as main receives it, so the parser has to skip it before
        // reading options.
        std::vector<const char*> argv{"super-shake-stack"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const app::CommandLine line = app::parseCommandLine(static_cast<int>(argv.size()), argv.data());
        // Labels a failing case by its first argument so the table row can be found.
        const std::string shown = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.refused, c.refused) << shown;
    }
}

// "--help" after the option is taken as the replay's file name, not as a request for help; without
// any file the answer is status 2 and a message naming the option.
TEST(CommandLine, AReplayToVerifyIsTheArgumentAfterTheOption) {
    const char* argv[] = {"super-shake-stack", "--verify-replay", "--help"};
    EXPECT_EQ(app::parseCommandLine(3, argv).replay, "--help");
    const Answer missing = answer({"--verify-replay"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(startsWith(missing.err, "super-shake-stack: option '--verify-replay' needs a FILE\n")) << missing.err;
}

TEST(CommandLine, HelpGoesToStandardOutputAndEndsWell) {
    const Answer a = answer({"--help"});
    EXPECT_EQ(a.status, 0);
    EXPECT_TRUE(startsWith(a.out, "Usage: super-shake-stack")) << a.out;
    EXPECT_NE(a.out.find("--version"), std::string::npos);
    EXPECT_EQ(a.err, "");
}

TEST(CommandLine, VersionIsTheBuildsOneVersion) {
    const Answer a = answer({"--version"});
    EXPECT_EQ(a.status, 0);
    // kVersionText must equal major "." minor, so with major 1 and minor 4 the output would be
    // "Super Shake Stack 1.4\n".
    EXPECT_EQ(a.out, std::string("Super Shake Stack ") + app::kVersionText + "\n");
    EXPECT_EQ(a.err, "");
    EXPECT_EQ(std::string(app::kVersionText),
              std::to_string(app::kVersionMajor) + "." + std::to_string(app::kVersionMinor));
}

// An unknown option and a stray plain word get different wording, yet both give status 2, an empty
// stdout, and the usage after the message on stderr.
TEST(CommandLine, AMistakeNamesItselfAndShowsTheUsageOnStandardErrorWithStatusTwo) {
    const struct {
        const char* arg;
        const char* says;
    } cases[] = {{"--bogus", "unrecognised option '--bogus'"}, {"level2", "unexpected argument 'level2'"}};
    for (const auto& c : cases) {
        const Answer a = answer({c.arg});
        EXPECT_EQ(a.status, 2) << c.arg;
        EXPECT_EQ(a.out, "") << c.arg;
        EXPECT_TRUE(startsWith(a.err, std::string("super-shake-stack: ") + c.says + "\n")) << a.err;
        EXPECT_NE(a.err.find("Usage: super-shake-stack"), std::string::npos) << a.err;
    }
}

// What a refused argument brings to the terminal: never a byte that the terminal would act on.
TEST(CommandLine, ARefusedArgumentIsShownWithItsControlBytesEscaped) {
    const struct {
        std::string arg, shown;
    } cases[] = {
        {"\x1b]0;owned\x07", "\\x1B]0;owned\\x07"},      // sets the terminal's title
        {"--x\x1b[2J\x1b[H", "--x\\x1B[2J\\x1B[H"},      // clears the screen
        {"a\nb\rc\td\x7f", "a\\x0Ab\\x0Dc\\x09d\\x7F"},  // line breaks, tab, delete
        {"\xc2\x9b"
         "31m",
         "\\xC2\\x9B31m"},  // U+009B, an escape in UTF-8
        {"\x9b"
         "31m",
         "\\x9B31m"},                          // the same as one raw byte
        {"\xe0\x80\x80", "\\xE0\\x80\\x80"},   // overlong: no valid UTF-8
        {"\xd0", "\\xD0"},                     // cut short
        {"C:\\x1B", "C:\\\\x1B"},              // a backslash typed is told apart
        {"Яблоко-αβ-日本", "Яблоко-αβ-日本"},  // readable text in any script stays
        {"--level=2", "--level=2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::shownArgument(c.arg), c.shown) << c.shown;
        const Answer a = answer({c.arg.c_str()});
        EXPECT_EQ(a.status, 2);
        // The shown form is quoted and ends the message line.
        EXPECT_NE(a.err.find("'" + c.shown + "'\n"), std::string::npos) << a.err;
        // Bytes are read as unsigned, so UTF-8 text (0x80 and up) passes this loop; a lone 0x9B
        // passes too, and is caught only by the exact comparison with shownArgument above.
        for (const char byte : a.err) EXPECT_TRUE(byte == '\n' || static_cast<unsigned char>(byte) >= 0x20) << c.shown;
    }
}

TEST(CommandLine, NoArgumentsStartTheGameWithoutAWord) {
    const Answer a = answer({});
    EXPECT_EQ(a.status, app::kStartGame);
    EXPECT_EQ(a.out + a.err, "");
}

TEST(CommandLine, AHelpThatCannotBeWrittenIsNoSuccess) {
    // /dev/full opens, but every write to it fails, so printing the help cannot succeed; systems
    // without it skip the test.
    std::FILE* full = std::fopen("/dev/full", "w");
    if (full == nullptr) GTEST_SKIP() << "no /dev/full";
    std::FILE* err = std::tmpfile();
    const char* argv[] = {"super-shake-stack", "--help"};
    // Status 1, not the 0 of a written help, and the complaint goes to the temporary err stream.
    EXPECT_EQ(app::answerCommandLine(2, argv, full, err), 1);
    std::fclose(full);
    EXPECT_NE(contentOf(err).find("cannot write"), std::string::npos);
}

}  // namespace

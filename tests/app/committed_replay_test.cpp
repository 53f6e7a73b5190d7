// A game recorded by the planner and kept with the sources. When a change alters how the game
// plays, this fails until the game is recorded again on purpose and the rules version raised:
// run ReplayPlaythrough.AnArcade* of test_playthrough with SSS_KEEP_REPLAY set to this file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/command_line.h"

namespace {

std::string contentOf(std::FILE* file) {
    std::string text;
    std::rewind(file);
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

TEST(CommittedReplay, TheArcadeGameReachesItsRecordedEnd) {
    const std::string path = std::string(SSS_SOURCE_DIR) + "/tests/data/replays/arcade_planner.ssr";
    const char* argv[] = {"super-shake-stack", "--verify-replay", path.c_str()};
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = app::answerCommandLine(3, argv, out, err);
    const std::string said = contentOf(out), complained = contentOf(err);
    EXPECT_EQ(status, 0) << said << complained;
    EXPECT_NE(said.find("mode: Arcade"), std::string::npos) << said;
}

}  // namespace

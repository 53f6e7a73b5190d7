// A game recorded by the planner and kept with the sources. When a change alters how the game
// plays, this fails until the game is recorded again on purpose and the rules version raised:
// run ReplayPlaythrough.AnArcade* of test_playthrough with SSS_KEEP_REPLAY set to this file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/command_line_answer.h"

namespace {

TEST(CommittedReplay, TheArcadeGameReachesItsRecordedEnd) {
    const std::string path = std::string(SSS_SOURCE_DIR) + "/tests/data/replays/arcade_planner.ssr";
    const CommandLineAnswer answer = answerFor({"--verify-replay", path.c_str()});
    EXPECT_EQ(answer.status, 0) << answer.out << answer.err;
    EXPECT_NE(answer.out.find("mode: Arcade"), std::string::npos) << answer.out;
}

}  // namespace

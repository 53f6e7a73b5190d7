// Games played by the planner are written down as they are played, and the command line plays
// the file again to the same end.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "modes/replay.h"
#include "playthrough_fixture.h"
#include "support/command_line_answer.h"

namespace {

namespace fs = std::filesystem;

using Answer = CommandLineAnswer;

Answer verify(const fs::path& file) {
    const std::string path = file.string();
    return answerFor({"--verify-replay", path.c_str()});
}

std::vector<uint8_t> bytesOf(const fs::path& path) {
    auto read = TempHome::readFile(path);
    return read ? std::vector<uint8_t>(read->begin(), read->end()) : std::vector<uint8_t>{};
}

void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    TempHome::writeFile(path, std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

class ReplayPlaythrough : public Playthrough {
protected:
    fs::path replayFile(int mode) { return home.gameDataFolder() / modes::replayFileName(mode); }

    // The mode's last recorded game, which must read back and have ended as `kind`.
    modes::Replay recordedGame(int mode, uint8_t kind) {
        modes::Replay replay;
        std::string why;
        EXPECT_TRUE(modes::decodeReplay(bytesOf(replayFile(mode)), replay, why)) << why;
        EXPECT_EQ(replay.end.kind, kind);
        return replay;
    }

    // --verify-replay plays it to the recorded end and names the mode.
    void expectVerified(int mode, const std::string& modeName) {
        const Answer same = verify(replayFile(mode));
        EXPECT_EQ(same.status, 0) << same.out << same.err;
        EXPECT_NE(same.out.find("mode: " + modeName), std::string::npos) << same.out;
    }
};

TEST_F(ReplayPlaythrough, AnArcadeGameLostToTheStackPlaysAgainToItsEnd) {
    int finalScore = 0;
    startMode(kArcadeButton, 1, true);
    playUntil(
        "the level's end", [this] { return game().state == modes::LevelTally; }, Aim::Chain);
    waitFor(
        "the tally's counts", [this] { return tallyCounted(); }, 20 * kSecond);
    clickAt(400, 300);
    waitGameState(modes::Playing, 2 * kSecond);
    playUntil(
        "the game over", [&] { return game().state == modes::GameOver; }, Aim::Top);
    waitFor(
        "the game-over panel", [&] { return game().gameOverStep == 3; }, 10 * kSecond);
    check([&] { finalScore = int(game().scoring.score); });
    clickAt(400, 300);
    waitAppState(app::kHighScoreEntry, 5 * kSecond);
    check([&] {
        const std::vector<uint8_t> written = bytesOf(replayFile(modes::Arcade));
        EXPECT_EQ(written, app().recorder->lastWritten()) << "written at the game's end";
    });
    play();

    const fs::path file = replayFile(modes::Arcade);
    const std::vector<uint8_t> bytes = bytesOf(file);
    modes::Replay replay;
    std::string why;
    ASSERT_TRUE(modes::decodeReplay(bytes, replay, why)) << why;
    EXPECT_EQ(replay.end.kind, modes::ReplayEnd::kGameOver);
    EXPECT_EQ(int(replay.end.score), finalScore);
    EXPECT_GT(replay.end.lines, 0);
    // The committed replay that guards the rules is this game, kept on purpose when they change.
    if (const char* keep = std::getenv("SSS_KEEP_REPLAY"))
        fs::copy_file(file, keep, fs::copy_options::overwrite_existing);
    const double perHour = double(bytes.size()) * 60 * 60 * kSecond / replay.end.frames;
    std::printf("replay: %zu bytes for %u frames, %.0f bytes an hour at a steady frame time\n", bytes.size(),
                replay.end.frames, perHour);

    const Answer same = verify(file);
    EXPECT_EQ(same.status, 0) << same.out << same.err;
    EXPECT_NE(same.out.find("mode: Arcade"), std::string::npos) << same.out;
    EXPECT_NE(same.out.find("score: " + std::to_string(finalScore)), std::string::npos) << same.out;
    EXPECT_NE(same.out.find("frames: " + std::to_string(replay.end.frames)), std::string::npos) << same.out;

    // Another end written in, sealed as the game would: the game does not reach it.
    modes::Replay tampered = replay;
    tampered.end.score += 10;
    writeBytes(file, modes::encodeReplay(tampered));
    const Answer differs = verify(file);
    EXPECT_EQ(differs.status, 1) << differs.out << differs.err;
    EXPECT_NE(differs.err.find("differs"), std::string::npos) << differs.err;

    std::vector<uint8_t> damaged = bytes;
    damaged[damaged.size() / 2] ^= 0x10;
    writeBytes(file, damaged);
    const Answer unreadable = verify(file);
    EXPECT_EQ(unreadable.status, 2) << unreadable.out << unreadable.err;
    EXPECT_NE(unreadable.err.find("damaged"), std::string::npos) << unreadable.err;
    EXPECT_TRUE(unreadable.out.empty());

    EXPECT_EQ(verify(home.gameDataFolder() / "replays" / "none.ssr").status, 2);
}

// The window closes in the middle of play: the game so far is kept, and plays to where it stopped.
TEST_F(ReplayPlaythrough, AGameLeftUnfinishedPlaysAgainToWhereItStopped) {
    startMode(kSixtyButton, 0, false);
    playUntil("a few pieces", [this] { return placements >= 12; });
    play();

    recordedGame(modes::SixtySeconds, modes::ReplayEnd::kLeft);
    expectVerified(modes::SixtySeconds, "60 Seconds");
}

// A replay that cannot be written is an automatic save that failed: said once, and the game
// goes on to its table.
TEST_F(ReplayPlaythrough, AReplayThatCannotBeWrittenDoesNotStopTheGame) {
    // Something else stands where the folder should be.
    const fs::path blocker = home.gameDataFolder() / modes::kReplayFolder;
    TempHome::writeFile(blocker, {'x'});
    startMode(kSixtyButton, 0, false);
    playUntil("the game over", [this] { return game().state == modes::GameOver; });
    waitFor(
        "the game-over panel", [&] { return game().gameOverStep == 3; }, 10 * kSecond);
    clickAt(400, 300);
    waitAppState(app::kHighScoreEntry, 5 * kSecond);
    check([&] {
        EXPECT_FALSE(app().recorder->lastWritten().empty());
        ASSERT_EQ(platform.messageBoxes().size(), 1u);
        EXPECT_EQ(platform.messageBoxes()[0].text.find("The game cannot save in"), 0u)
            << platform.messageBoxes()[0].text;
    });
    typeName("Bo");
    pressKey(platform::key::kEnter);
    waitAppState(app::kMainMenu, 5 * kSecond);
    play();
    EXPECT_EQ(bytesOf(blocker), std::vector<uint8_t>{'x'});
    EXPECT_EQ(tableRow(modes::SixtySeconds, "Bo"), 0);
}

// "Save Game?" answered between two frames: the answer is played back before the frame that
// followed it. "No" ends the game where it stands; "Yes" leaves it saved.
class QuitQuestion : public ReplayPlaythrough, public testing::WithParamInterface<bool> {};

TEST_P(QuitQuestion, ItsAnswerPlaysBackInItsPlace) {
    const bool keep = GetParam();
    startMode(kBombsButton, 0, true);
    playUntil("a few pieces", [this] { return placements >= 10; });
    pressKey(platform::key::kEscape);
    waitFor(
        "the question", [this] { return app().state == app::kMessageBox && app().messageOpacity >= 1.0f; },
        5 * kSecond);
    step([this, keep] {
        const int x = app().messagePanel.x + app().messagePanel.width / 2 + (keep ? -50 : 45);
        const int y = app().messagePanel.y + app().messagePanel.height / 2 + 50;
        script().mouseMove(x, y).frames(1).click(x, y).frames(1);
    });
    if (keep) {
        waitAppState(app::kMainMenu, 10 * kSecond);
    } else {
        waitFor(
            "the game-over panel", [&] { return inGame() && game().gameOverStep == 3; }, 10 * kSecond);
        clickAt(400, 300);
        waitAppState(app::kHighScoreEntry, 5 * kSecond);
        typeName("Cy");
        pressKey(platform::key::kEnter);
        waitAppState(app::kMainMenu, 5 * kSecond);
    }
    play();

    const modes::Replay replay =
        recordedGame(modes::BombsAway, keep ? modes::ReplayEnd::kLeft : modes::ReplayEnd::kGameOver);
    const bool answered = std::any_of(replay.runs.begin(), replay.runs.end(), [](const modes::ReplayRun& run) {
        return run.frame.answer == modes::ReplayFrame::kNo;
    });
    EXPECT_EQ(answered, !keep);
    expectVerified(modes::BombsAway, "Bombs Away");
}

INSTANTIATE_TEST_SUITE_P(Answers, QuitQuestion, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Yes" : "No"; });

// The map, the flights, a won leg's tally and the trip's progress all play back.
TEST_F(ReplayPlaythrough, AWorldTripWithAWonLegPlaysAgainToWhereItStopped) {
    waitAppState(app::kMainMenu);
    clickAt(kWorldButton);
    waitGameState(modes::ModeInstructions, 20 * kSecond);
    frames(kSecond);
    clickAt(400, 200);
    waitGameState(modes::Playing, 2 * kSecond);
    playUntil(
        "the leg's end", [this] { return game().state == modes::LevelTally; }, Aim::Chain);
    waitFor(
        "the tally's counts", [this] { return tallyCounted(); }, 20 * kSecond);
    clickAt(400, 300);
    waitGameState(modes::Flight, 10 * kSecond);
    waitGameState(modes::Playing, 20 * kSecond);
    auto legStart = std::make_shared<int>(0);
    check([this, legStart] { *legStart = placements; });
    playUntil("a few pieces on the second leg", [this, legStart] { return placements >= *legStart + 5; });
    play();

    recordedGame(modes::WorldTrip, modes::ReplayEnd::kLeft);
    expectVerified(modes::WorldTrip, "World Trip");
}

// A continued game starts from a saved file, which no replay carries: it is not recorded, and
// the mode's last recorded game stays.
TEST_F(ReplayPlaythrough, AContinuedGameLeavesTheLastRecordedGameInPlace) {
    startMode(kBombsButton, 0, true);
    playUntil("a few pieces", [this] { return placements >= 5; });
    pressKey(platform::key::kEscape);
    waitFor(
        "the question", [this] { return app().state == app::kMessageBox && app().messageOpacity >= 1.0f; },
        5 * kSecond);
    step([this] {
        const int x = app().messagePanel.x + app().messagePanel.width / 2 - 50;
        const int y = app().messagePanel.y + app().messagePanel.height / 2 + 50;
        script().mouseMove(x, y).frames(1).click(x, y).frames(1);
    });
    waitAppState(app::kMainMenu, 10 * kSecond);
    play();
    const std::vector<uint8_t> recorded = bytesOf(replayFile(modes::BombsAway));
    ASSERT_FALSE(recorded.empty());

    app::theHighScores = app::HighScoreTable{};
    platform::HeadlessPlatform again;
    waitAppState(app::kMainMenu);
    clickAt(kBombsButton);
    waitFor(
        "the question", [this] { return app().state == app::kMessageBox && app().messageOpacity >= 1.0f; },
        5 * kSecond);
    check([&] { EXPECT_STREQ(app().messageTitle, "Continue Game?"); });
    clickAt(kYesButton);
    waitGameState(modes::Playing, 5 * kSecond);
    playUntil("a few more pieces", [this] { return placements >= 10; });
    check([this] { EXPECT_FALSE(app().recorder->recording()); });
    play(again);
    EXPECT_EQ(bytesOf(replayFile(modes::BombsAway)), recorded);
}

}  // namespace

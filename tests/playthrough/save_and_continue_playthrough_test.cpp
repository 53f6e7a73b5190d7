// A game saved on leaving and continued after the program was ended and started again.
#include <filesystem>

#include "playthrough_fixture.h"

namespace {

class SaveAndContinuePlaythrough : public Playthrough {};

TEST_F(SaveAndContinuePlaythrough, TheContinuedGameHasTheSavedBoardAndScore) {
    planner::Cells saved;
    float savedScore = 0;
    int savedLines = 0, savedPiece = -1;

    startMode(kArcadeButton, 0, true);
    playUntil("two clears", [&] { return game().scoring.linesCleared >= 2; });
    // The lambda is called first when this step starts, after the two clears, so `until` becomes
    // three more than the placements counted then; each later call compares against that fixed
    // target.
    playUntil("a few more pieces", [&, until = 0]() mutable {
        if (until == 0) until = placements + 3;
        return placements >= until;
    });
    // The snapshot below must be the settled board the save writes, not one with blocks still
    // falling or a row about to clear.
    waitFor("the board at rest", [&] { return boardAtRest() && game().state == modes::Playing; });
    check([&] {
        saved = planner::Cells::of(game().board);
        savedScore = game().scoring.score;
        savedLines = game().scoring.linesCleared;
        savedPiece = game().currentPiece.kind;
    });
    clickAt(kQuitButton);
    waitAppState(app::kMessageBox, 2 * kSecond);
    frames(kSecond / 2);
    check([&] { EXPECT_STREQ(app().messageTitle, "Save Game?"); });
    // "Yes" of the question, which stands over the board.
    step([&] {
        // With the board on screen the question is centred over the board rather than the screen;
        // boardWidth * 12 + kBoardLeft is the board's middle, so the usual Yes position shifts by
        // that middle minus 320.
        const int x = kYesButton[0] + game().boardWidth * 12 + game::kBoardLeft - 320;
        script().mouseMove(x, kYesButton[1]).frames(1).click(x, kYesButton[1]).frames(1);
    });
    waitAppState(app::kMainMenu, 5 * kSecond);
    check([&] { EXPECT_TRUE(std::filesystem::exists(home.gameDataFolder() / "tdnd_data.dat")); });
    play();

    // The program again, on the same folders.
    app::theHighScores = app::HighScoreTable{};
    // A fresh platform is the program started again; the steps queued from here run only when
    // play(again) is called.
    platform::HeadlessPlatform again;
    waitAppState(app::kMainMenu);
    clickAt(kArcadeButton);
    waitAppState(app::kMessageBox, 5 * kSecond);
    frames(kSecond / 2);
    check([&] { EXPECT_STREQ(app().messageTitle, "Continue Game?"); });
    clickAt(kYesButton);
    waitGameState(modes::Playing, 5 * kSecond);
    check([&] {
        const game::Board& b = game().board;
        ASSERT_EQ(b.width, saved.width);
        for (int i = 0; i < b.cellCount; ++i) EXPECT_EQ(b.cells[i], saved.cell[std::size_t(i)]) << "cell " << i;
        EXPECT_EQ(game().scoring.score, savedScore);
        EXPECT_EQ(game().scoring.linesCleared, savedLines);
        EXPECT_EQ(game().currentPiece.kind, savedPiece);
        // The blocks are on screen where they were, over the clean board.
        for (int r = 1; r < game::kBoardRows; ++r)
            for (int c = 0; c < b.width; ++c) {
                if (b.cells[b.cellIndex(c, r)] == -1) continue;
                const int x = game::cellLeft(c) + 12, y = game::cellTop(r) + 12;
                // Both sides are masked to 24 bits, so the alpha byte of the background never
                // counts as a difference.
                EXPECT_NE(screenPixel(x, y), game().background.pixels[y * 640 + x] & 0xFFFFFFu) << c << "," << r;
            }
    });
    // And play goes on from there.
    playUntil("another clear", [&] { return game().scoring.linesCleared > savedLines; });
    play(again);
}

}  // namespace

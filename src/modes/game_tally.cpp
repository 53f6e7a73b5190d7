/*
 * Runs the level-complete tally: a logo burst, then on the easy difficulty the emptying of the
 * board, then a panel that counts lines, cubes, earthquakes, the level score and the total before
 * a click moves on. The *Pending flags are one-shot steps cleared when their count starts. Later
 * steps wait for levelScoreBox to stop counting, so that one box carries the level score through
 * the line, cube and earthquake steps and then the total. tallyClock drives the logo and
 * panelClock the panel. nextLevel resets them and the scoring counters before returning to
 * Playing, and restartTallyCount rearms the steps when a tally is resumed.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/game_services.h"
#include "gfx/bitmap_font.h"
#include "gfx/surface.h"
#include "modes/game.h"

namespace modes {

namespace {

constexpr const char* kCountUpSound = "resources\\sfx\\countup.ogg";
// Radians per second that each burst copy turns around the logo.
constexpr float kBurstSpin = 8.15f;
// Offset of the burst copies at t = 0; it shrinks to 0 by t = 2.
constexpr float kBurstRadius = 18.0f;
constexpr float kLogoSeconds = 3.0f;
// Minimum seconds between board-emptying steps.
constexpr float kEmptyInterval = 0.01f;
constexpr int kCubesPerStep = 3;
// The panel clock starts here, so the panel is already about 70% opaque on its first frame.
constexpr float kPanelStart = 0.7f;
// Counting starts only after all five lines are up, the last of them at 3.4.
constexpr float kCountsFrom = 4.0f;
// The shown line count gains 15 a second while the level score's line step takes 1/15 second per
// line, so they finish together: 30 lines take 2 seconds.
constexpr float kLinesPerSecond = 15.0f;
constexpr float kSecondsPerLine = 0.06666667f;
// The click prompt appears here and reaches full opacity half a second later.
constexpr float kContinueFrom = 6.4f;
constexpr int kMuteCentreX = 233, kMuteCentreY = 405;

struct TallyLine {
    // Panel clock from which the line is drawn.
    float from;
    int y;
    const char* label;
};
constexpr TallyLine kLines[5] = {{1.0f, 180, "Lines Cleared"},
                                 {1.6f, 210, "Cubes Placed"},
                                 {2.2f, 240, "Earthquakes"},
                                 {2.8f, 270, "Level Score"},
                                 {3.4f, 300, "Total Score"}};

// A count of no time takes its final value at once, so the next step can follow in the same
// frame with the right figures (the box alone would keep its old value).
void countOn(TextBox& box, int from, int to, float seconds) {
    // A length of 0 is passed to the box as 1 and then settled at once.
    box.startCount(from, to, seconds == 0.0f ? 1.0f : seconds);
    if (seconds == 0.0f) box.finishCount();
}

std::string thousands(int n) {
    char text[gfx::BitmapFont::kNumberTextSize];
    gfx::BitmapFont::formatThousands(text, n);
    return text;
}

}  // namespace

void Game::drawLogoBurst(float dt, float t, const gfx::Sprite& logo) {
    const int left = game::boardCentreX(boardWidth) - logo.width / 2;
    const int top = kScreenCentreY - logo.height / 2;
    // For t from 0 to 2, copies circle the logo, drawn normally and with dodge at mirrored x
    // offsets. The radius falls from 18 to 0, and the opacity reaches 0.2 by t = 0.5.
    if (t >= 0.0f && t <= 2.0f) {
        const float r = (2.0f - t) * 0.5f * kBurstRadius;
        const float opacity = 0.2f * std::min(1.0f, 2.0f * t);
        for (float& angle : burstAngle) {
            angle += kBurstSpin * dt;
            const float dx = r * std::cos(angle), dy = r * std::sin(angle);
            surface.blitAlphaFaded(&logo, int(float(left) + dx), int(float(top) + dy), opacity);
            surface.dodgeFaded(&logo, int(float(left) - dx), int(float(top) + dy), opacity);
        }
    } else if (t > 2.0f && t <= 2.5f) {
        surface.blitAlpha(&logo, left, top);
        surface.dodgeFaded(&logo, left, top, (2.5f - t) * 2.0f * 0.7f);
        burstShown = 0;
    } else if (t > 2.5f && t <= kLogoSeconds) {
        burstShown = 1;
        // Four copies spread apart while fading. At t = 2.75, s is 12 and the opacity 0.5; at t =
        // 3, s is 25 and the opacity 0.
        const int s = int((t - 2.5f) * 50.0f);
        const float opacity = 1.0f - (t - 2.5f) * 2.0f;
        surface.blitAlphaFaded(&logo, left - s, top, opacity);
        surface.blitAlphaFaded(&logo, left + s, top, opacity);
        surface.blitAlphaFaded(&logo, left, top - s, opacity);
        surface.blitAlphaFaded(&logo, left, top + s, opacity);
    }
}

void Game::tallyFrame(float dt) {
    // Drawn at full strength on every tally frame while sound is off.
    if (!soundOn)
        surface.blitAlpha(&muteCross, kMuteCentreX - muteCross.width / 2, kMuteCentreY - muteCross.height / 2);
    // Only the easy game starts each level on an empty board.
    if (difficulty == 1) emptyBoardStep();
    clearClock += dt;
    tallyClock += dt;
    drawLogoBurst(dt, tallyClock, levelLogo);
    // clearIndex reaches cellCount once emptyBoardStep has passed every cell.
    const bool boardEmpty = clearIndex >= board.cellCount;
    // The panel follows the logo, and on easy only once the board is empty.
    if ((boardEmpty || difficulty != 1) && tallyClock > kLogoSeconds) tallyPanel(dt);
    updateParticles(dt, 0, 0, -1);
    updateScore(dt);
    updateFloatingTexts(dt);
}

void Game::emptyBoardStep() {
    // At most one step per 0.01 seconds; the clock is reset even when nothing was left to clear.
    if (clearClock < kEmptyInterval) return;
    for (int n = 0; n < kCubesPerStep; ++n) {
        while (clearIndex < board.cellCount && board.cells[clearIndex] == -1) ++clearIndex;
        if (clearIndex >= board.cellCount) break;
        // Cells are row-major: with a width of 8, index 19 is column 3, row 2.
        const int col = clearIndex % board.width, row = clearIndex / board.width;
        // The burst starts 10 pixels in from the cell's corner; the cell is then repainted from
        // the background and emptied.
        spawnBurst(float(game::cellLeft(col) + 10), float(game::cellTop(row) + 10));
        restoreArea(game::cellLeft(col), game::cellTop(row), game::kCellSize, game::kCellSize);
        board.cells[clearIndex] = -1;
        board.movers[clearIndex].stop();
        ++clearIndex;
    }
    clearClock = 0;
}

// The boxes the tally counts with, and where their counts stood, are not in a saved game: the
// steps run again, or the card would show their empty boxes beside the finished score.
void Game::restartTallyCount() {
    linesStepPending = cubesStepPending = quakesStepPending = soundStepPending = 1;
    levelScorePending = totalStepPending = 1;
    linesShown = 0;
    // A channel of the run that wrote the file.
    countupChannel = -1;
    // The level score box is zeroed along with the count boxes; the chain box is left alone.
    for (TextBox* box : {quakeBox.get(), cubeBox.get(), levelScoreBox.get()}) zeroBox(*box);
}

void Game::tallyPanel(float dt) {
    game::Scoring& s = scoring;
    panelClock += dt;
    const float opacity = std::min(panelClock, 1.0f);
    const int panelX = game::boardCentreX(boardWidth) - 101, panelY = kScreenCentreY - 87;
    surface.blitAlphaFaded(&messagePanel, panelX, panelY, opacity);
    fonts.general->setOpacity(opacity);
    // Copied from linesCleared on every panel frame.
    tallyLines = s.linesCleared;
    const int total = int(s.score);
    if (levelScorePending) {
        levelScorePending = 0;
        // Computed once per tally. 10 cubes at 50, plus 4 lines and 1 earthquake at 100, give 500
        // + 500 = 1000, or the score itself if that is lower.
        levelScore = std::min(total, s.cubePoints * s.cubesPlaced + (s.earthquakeTally + tallyLines) * s.linePoints);
    }

    if (panelClock >= kCountsFrom) {
        linesShown = std::min(linesShown + dt * kLinesPerSecond, float(tallyLines));
        // Step 1: the level score box counts the lines' points. With 0 lines the length is 0, and
        // countOn settles it at once.
        if (linesStepPending) {
            countOn(*levelScoreBox, 0, s.linePoints * tallyLines, float(tallyLines) * kSecondsPerLine);
            linesStepPending = 0;
        }
        // The looped sound starts once, and its channel is kept so the loop can be stopped.
        if (soundStepPending) {
            countupChannel = services.playLooped(kCountUpSound);
            soundStepPending = 0;
        }
        // Step 2 waits for step 1. The level score counts on from its current value to add the
        // cubes, while the cube box counts the cube number.
        if (!levelScoreBox->isCounting() && cubesStepPending) {
            countOn(*levelScoreBox, levelScoreBox->value(), s.cubePoints * s.cubesPlaced + s.linePoints * tallyLines,
                    1.0f);
            countOn(*cubeBox, 0, s.cubesPlaced, 1.0f);
            cubesStepPending = 0;
        }
        // Step 3 adds the earthquakes' line points to the level score, while the quake box counts
        // down from their points to 0.
        if (!levelScoreBox->isCounting() && !cubesStepPending && quakesStepPending) {
            countOn(*levelScoreBox, levelScoreBox->value(),
                    s.cubePoints * s.cubesPlaced + (s.earthquakeTally + tallyLines) * s.linePoints, 1.0f);
            countOn(*quakeBox, s.linePoints * s.earthquakeTally, 0, 1.0f);
            quakesStepPending = 0;
        }
        // The loop stops once the last count is done; -1 marks no loop playing.
        if (!levelScoreBox->isCounting() && !quakesStepPending && countupChannel != -1) {
            services.stopLooped(countupChannel, kCountUpSound);
            countupChannel = -1;
        }
    }

    const int colX = game::boardCentreX(boardWidth) - 85;
    gfx::BitmapFont& label = *fonts.general;
    gfx::BitmapFont& value = *fonts.generalWhite;
    value.setOpacity(1.0f);
    // Each line appears once panelClock reaches its from time.
    for (int i = 0; i < 5; ++i) {
        const TallyLine& line = kLines[i];
        if (panelClock < line.from) continue;
        label.drawText(line.label, colX, line.y, gfx::BitmapFont::kAlignLeft);
        switch (i) {
        case 0:
            value.drawText("x " + thousands(s.linePoints), colX + 123, line.y, gfx::BitmapFont::kAlignLeft);
            value.drawNumber(int(linesShown), colX + 118, line.y, gfx::BitmapFont::kAlignRight);
            break;
        case 1:
            cubeBox->draw(dt);
            value.drawText("x " + thousands(s.cubePoints), colX + 123, line.y, gfx::BitmapFont::kAlignLeft);
            // The cube figure shows 0 until its step starts.
            value.drawText(cubesStepPending ? std::string("0") : cubeBox->text(), colX + 118, line.y,
                           gfx::BitmapFont::kAlignRight);
            break;
        case 2:
            quakeBox->draw(dt);
            value.drawText(quakesStepPending ? thousands(s.linePoints * s.earthquakeTally) : quakeBox->text(),
                           colX + 113, line.y, gfx::BitmapFont::kAlignLeft);
            break;
        case 3:
            levelScoreBox->draw(dt);
            // The earthquake step counts the same box: the total waits for it even when an
            // earlier step has already brought the level score in (a level without earthquakes),
            // or that step would pull the total back down to the level score.
            if (totalStepPending && (quakesStepPending || levelScoreBox->value() != levelScore)) {
                // A box that has passed the capped score is pinned at the total at once.
                if (levelScoreBox->value() > total) countOn(*levelScoreBox, total, total, 0.0f);
                value.drawText(levelScoreBox->text(), colX + 113, line.y, gfx::BitmapFont::kAlignLeft);
            } else {
                value.drawText(thousands(levelScore), colX + 113, line.y, gfx::BitmapFont::kAlignLeft);
                if (totalStepPending) {
                    totalStepPending = 0;
                    // The same box then counts the total from the old score to the new one in half
                    // a second: with a total of 5000 and a level score of 1000, from 4000 to 5000.
                    countOn(*levelScoreBox, total - levelScore, total, 0.5f);
                }
            }
            break;
        case 4: value.drawText(thousands(tallyTotalShown()), colX + 113, line.y, gfx::BitmapFont::kAlignLeft); break;
        }
    }
    label.setOpacity(1.0f);

    if (panelClock < kContinueFrom) return;
    // The prompt fades in over half a second.
    value.setOpacity(std::min((panelClock - kContinueFrom) * 2.0f, 1.0f));
    value.drawText("Click to Continue!", game::boardCentreX(boardWidth), 340, gfx::BitmapFont::kAlignCentre);
    value.setOpacity(1.0f);
    if (clicked) nextLevel();
}

// The old total until the level score is in, then the count up to the new one. The box may
// count past the score when the level score was capped; the line never does.
int Game::tallyTotalShown() const {
    const int total = int(scoring.score);
    return totalStepPending ? total - levelScore : std::min(levelScoreBox->value(), total);
}

void Game::nextLevel() {
    // Stops the loop if the click came before the counts ended.
    if (countupChannel != -1) services.stopLooped(countupChannel, kCountUpSound);
    countupChannel = -1;
    advanceLevel();
    // bombsLevel goes up with every level, whatever the mode.
    ++bombsLevel;

    game::Scoring& s = scoring;
    banner = game::ChainBanner{};
    s.clearedSincePlacement = false;
    s.lastChainPoints = s.chainPointsTotal = 0;
    tallyClock = 0;
    burstAngle = kFirstBurstAngles;
    tallyLines = 0;
    linesShown = 0;
    s.cubesPlaced = 0;
    s.earthquakeTally = 0;
    s.chainCount = 0;
    bombs.holdingBomb = false;
    s.levelDone = false;
    // 0.05 is above the 0.01 step gap, so the next tally empties cells on its first frame.
    clearClock = 0.05f;
    clearIndex = 0;
    panelClock = kPanelStart;
    linesStepPending = quakesStepPending = soundStepPending = cubesStepPending = 1;
    levelScorePending = totalStepPending = 1;
    zeroBox(*levelScoreBox);
    zeroBox(*quakeBox);
    state = Playing;
    services.resumeMusicAfter(0.1f, kOrderPlay);

    // Harder difficulties repaint the whole screen; on easy the board was already cleared cell by
    // cell.
    if (difficulty != 1) restoreArea(0, 0, surface.width, surface.height);
    restoreArea(game::kBoardLeft - 1, 0, boardWidth * game::kCellSize, 22);
    updateSeismograph(0);
    board.reset(difficulty == 1);

    // The bag is built afresh at the next deal; the next piece comes into hand.
    bag.bagRebuildCountdown = 1;
    // The piece shown as next becomes the current piece.
    currentPiece.setKind(config.pieceDefs[nextPiece.kind], nextPiece.kind);
    advancePiece();
    drawNext(0);
    // The numbers come back at once where the whole screen was painted clean.
    if (mode == WorldTrip) {
        // World Trip only marks the readouts for repainting and moves on to the next leg.
        forgetReadouts();
        advanceLeg();
    } else {
        drawReadouts();
    }
}

}  // namespace modes

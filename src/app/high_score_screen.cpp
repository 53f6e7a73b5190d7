/*
 * Shows one game mode's high score table on a panel that fades in and out, with Next and Reset
 * items and typing for a new entry's name. openHighScores or beginHighScoreEntry sets the panel
 * up. highScoreFrame then runs every frame, and nameEntryFrame wraps it to edit the name in place
 * in theHighScores, the same array the table draws from. A finished fade-out returns to the
 * options menu. Leaving an entry saves the scores and goes to the title.
 */
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "app/application.h"
#include "app/high_scores.h"
#include "gfx/bitmap_font.h"
#include "gfx/surface.h"
#include "platform/key_codes.h"

namespace app {

namespace {

// One title per mode, in the same order as theHighScores.block, since both are indexed by
// highScoreMode.
constexpr const char* kModeTitles[kHighScoreModes] = {"Arcade", "World Trip", "60 Seconds", "Bombs Away"};
constexpr float kHighScoreFadeIn = 4.5f;
constexpr float kHighScoreFadeOut = -4.5f;
constexpr int kNameWidthLimit = 110;  // pixels in the general font
// caretTimer counts up to this and wraps to 0. The caret is drawn in the first half, so it shows
// for 0.2 s out of every 0.4 s.
constexpr float kCaretPeriod = 0.4f;

bool acceptedInName(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '!' || c == ',' ||
           c == '.' || c == ':' || c == '?' || c == '_';
}

// A stored name as the name entry could have typed it: only the characters it accepts, and
// only as far as they fit the column. A record edited or damaged outside the game then draws
// like any other row.
std::string nameAsTyped(std::string_view stored, const gfx::BitmapFont& font) {
    std::string shown;
    for (const char c : stored) {
        // Rejected or surplus characters are skipped rather than ending the loop, so accepted
        // characters later in the stored bytes still show, up to ten.
        if (shown.size() >= size_t(kHighScoreNameLength) || !acceptedInName(static_cast<unsigned char>(c))) continue;
        shown += c;
        // A character that would make the name wider than 110 pixels is dropped, but a narrower
        // character after it may still fit.
        if (font.textWidth(shown) > kNameWidthLimit) shown.pop_back();
    }
    return shown;
}

// The general font has no minus sign: below zero, the underscore raised to the digits' middle
// stands for it, so a negative score never reads as a positive one.
constexpr int kMinusRaise = 8;

void drawScore(gfx::BitmapFont& font, int32_t score, int centreX, int y) {
    char text[gfx::BitmapFont::kNumberTextSize];
    gfx::BitmapFont::formatThousands(text, score);
    if (score >= 0) {
        font.drawText(text, centreX, y, gfx::BitmapFont::kAlignCentre);
        return;
    }
    // The magnitude without the brackets the number format puts around it.
    std::string_view digits(text);
    // Drops the first and last characters, which are the brackets, leaving the digits.
    digits = digits.substr(1, digits.size() - 2);
    const int minusWidth = font.textWidth("_");
    // The raised underscore and the digits are centred together on centreX, as the positive branch
    // centres the number alone.
    const int left = centreX - (minusWidth + font.textWidth(digits)) / 2;
    font.drawText("_", left, y - kMinusRaise, gfx::BitmapFont::kAlignLeft);
    font.drawText(digits, left + minusWidth, y, gfx::BitmapFont::kAlignLeft);
}

}  // namespace

// Opens fully transparent and fades in at 4.5 per second, about 0.22 s to full, showing the mode
// of the last game started.
void Application::openHighScores() {
    highScoreImage = &highScorePlainImage;
    highScorePanel.centreOn(screenWidth / 2, screenHeight / 2, highScoreImage);
    state = kHighScores;
    highScoreMode = gameMode;
    highScoreOpacity = 0.0f;
    highScoreFadeSpeed = kHighScoreFadeIn;
    menus->enableItem("HIGHSCORES", "Reset");
    menus->enableItem("HIGHSCORES", "Next");
}

// Next would change highScoreMode, which nameEntryFrame uses to find the row being typed, so Next
// is disabled along with Reset. The entry image has its own size and is centred again.
void Application::beginHighScoreEntry() {
    openHighScores();
    highScoreImage = &highScoreEntryImage;
    highScorePanel.centreOn(screenWidth / 2, screenHeight / 2, highScoreImage);
    menus->disableItem("HIGHSCORES", "Reset");
    menus->disableItem("HIGHSCORES", "Next");
    selectMenu("HIGHSCORES");
    state = kHighScoreEntry;
}

void Application::resetShownHighScores() { resetHighScores(highScoreMode); }

void Application::drawHighScoreTable(float opacity) {
    if (highScoreMode < 0 || highScoreMode >= kHighScoreModes) return;
    const HighScoreBlock& block = theHighScores.block[highScoreMode];
    const int x0 = highScorePanel.x, y0 = highScorePanel.y;
    gfx::BitmapFont& font = *generalFont;
    font.setOpacity(opacity);
    font.drawText(kModeTitles[highScoreMode], x0 + 155, y0 + 75, gfx::BitmapFont::kAlignCentre);
    for (int row = 0; row < kHighScoreRows; ++row) {
        const int y = y0 + 95 + 21 * row;
        char rank[8];
        std::snprintf(rank, sizeof rank, "%d.", row + 1);
        font.drawText(rank, x0 + 55, y, gfx::BitmapFont::kAlignLeft);
        font.drawText(nameAsTyped(block.nameOf(row), font), x0 + 83, y, gfx::BitmapFont::kAlignLeft);
        drawScore(font, block.score[row], x0 + 230, y);
    }
    // The caret sits just after the drawn name, 2 pixels above the row's text, and only while a
    // valid new row is being entered.
    if (state == kHighScoreEntry && caretTimer < kCaretPeriod / 2 && newEntryRow >= 0 && newEntryRow < kHighScoreRows) {
        const int caretX = x0 + 83 + font.textWidth(nameAsTyped(block.nameOf(newEntryRow), font));
        font.drawText("_", caretX, y0 + 93 + 21 * newEntryRow, gfx::BitmapFont::kAlignLeft);
    }
}

void Application::highScoreFrame() {
    // Fading in stops at opacity 1, but a negative speed keeps stepping so that a fade-out runs
    // below zero.
    if (highScoreOpacity < 1.0f || highScoreFadeSpeed < 0.0f)
        highScoreOpacity += float(frameSeconds) * highScoreFadeSpeed;
    // While viewing, not entering, the options menu is drawn under the fading table so it shows
    // through.
    if (highScoreFadeSpeed != 0.0f && state == kHighScores) {
        // The options menu stays under the table, on the options panel.
        selectMenu("OPTIONS");
        menus->draw(float(frameSeconds), *surface, originOf(optionsPanel), 1.0f);
        selectMenu("HIGHSCORES");
    }
    if (highScoreOpacity > 1.0f) highScoreOpacity = 1.0f;
    // The fade-out has ended, so the screen goes back to the options menu without drawing the
    // table this frame.
    if (highScoreOpacity < 0.0f) {
        highScoreOpacity = 0.0f;
        selectMenu("OPTIONS");
        state = kOptions;
        // Options over a game draw their panel every frame onto the game's picture: the panel
        // the tables stood on leaves the background, or it would lie under its own soft edge.
        if (stateBeforeOptions == kInGame) {
            showCoveredGame();
            surface->invalidateAll();
            drawOptionsPanel(1.0f);
            optionsPanelFixed = false;
        }
        return;
    }

    highScorePanel.draw(*surface, highScoreOpacity, buttonPainter());
    menus->draw(float(frameSeconds), *surface, originOf(highScorePanel), highScoreOpacity);
    drawHighScoreTable(highScoreOpacity);
    menuInput(&highScorePanel);
    menuHover(&highScorePanel);

    // Cycles through the modes, wrapping from 3 back to 0.
    if (menus->wasActivated("Next")) highScoreMode = (highScoreMode + 1) % kHighScoreModes;
    if (menus->wasActivated("Reset")) {
        // Both answers return to this same state, and only a yes clears the table of the mode
        // shown.
        showMessageBox(
            "HIGHSCORES", "RESET", "ARE YOU SURE?", state, state, [this] { resetShownHighScores(); }, nullptr);
        messageOverHighScores = true;
        menus->updateHover(0, 0, originOf(highScorePanel));
        return;
    }

    const bool entering = state == kHighScoreEntry;
    // During entry, Enter counts in any state other than none, while Escape counts only on its
    // release. Leaving also follows a switch to the OPTIONS menu or a fade-out already running.
    const bool leaving = currentMenuIs("OPTIONS") || highScoreFadeSpeed < 0.0f ||
                         (entering && input->keyState(platform::key::kEnter) != InputState::kNone) ||
                         input->keyState(platform::key::kEscape) == InputState::kReleased;
    if (!leaving) return;
    currentCursor = &arrowCursor;
    // During a fade-out, leaving stays true every frame, so only the HIGHSCORES menu is kept
    // current until the opacity drops below zero.
    if (highScoreFadeSpeed <= 0.0f) {
        selectMenu("HIGHSCORES");
    } else if (entering) {
        startTransition(nullptr, &titleBackground, 4.0f);
        state = kTitleFadeIn;
        saveHighScores();
        selectMenu("MAIN");
    } else {
        // Viewing: the fade-out starts from full opacity.
        highScoreFadeSpeed = kHighScoreFadeOut;
        highScoreOpacity = 1.0f;
        selectMenu("HIGHSCORES");
    }
}

void Application::nameEntryFrame() {
    highScoreFrame();
    if (newEntryRow < 0 || newEntryRow >= kHighScoreRows || highScoreMode < 0 || highScoreMode >= kHighScoreModes)
        return;
    char* name = theHighScores.block[highScoreMode].name[newEntryRow];
    // Only the 128 ASCII key slots are scanned, and only releases count, so a held key types once.
    // Several keys released in one frame are applied in code order.
    for (int c = 0; c < 128; ++c) {
        if (input->keyState(c) != InputState::kReleased) continue;
        const size_t typed = std::strlen(name);
        if (c == platform::key::kBackspace) {
            if (typed > 0) {
                playSound(kTypeSound, false);
                name[typed - 1] = '\0';
            }
            continue;
        }
        // Backspace was handled above. Other keys add a character only when the name is under ten
        // characters and the character is accepted.
        if (typed >= size_t(kHighScoreNameLength) || !acceptedInName(c)) continue;
        name[typed] = char(c);
        name[typed + 1] = '\0';
        // The character is tried in place and taken back if the name would draw wider than 110
        // pixels, so both width and length limit a name.
        if (generalFont->textWidth(name) > kNameWidthLimit) {
            name[typed] = '\0';
            continue;
        }
        playSound(kTypeSound, false);
    }
    caretTimer += float(frameSeconds);
    // Wraps the caret blink.
    if (caretTimer > kCaretPeriod) caretTimer = 0.0f;
}

}  // namespace app

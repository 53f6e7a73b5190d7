/*
 * Runs the Yes/No message box one frame at a time. Each frame places the panel, moves its opacity
 * by messageFadeSpeed, draws it (over the high-score tables when asked) and reads the Yes and No
 * buttons. An answer only records itself and turns the fade negative. Once the panel has faded to
 * nothing, a later frame restores the menus, takes out the stored callbacks, runs the one that
 * matches the answer and moves to the state chosen at the click.
 */
#include <algorithm>

#include "app/application.h"
#include "gfx/bitmap_font.h"
#include "gfx/surface.h"

namespace app {

namespace {

// Negative, so an answered box fades out: from full opacity at 12 per second it is gone in about a
// twelfth of a second.
constexpr float kAnswerFade = -12.0f;

}  // namespace

void Application::placeMessagePanel() {
    if (messageOverBoard) {
        // The box's left edge sits half its width left of the board's centre, so the box is
        // centred over the board rather than the screen.
        const int x = game::boardCentreX(gameBoardWidth()) - messageBoxImage.width / 2;
        messagePanel.placeAt(x, screenHeight / 2 - messageBoxImage.height / 2, &messageBoxImage);
    } else {
        messagePanel.centreOn(screenWidth / 2, screenHeight / 2, &messageBoxImage);
    }
}

void Application::messageBoxFrame(float dt) {
    placeMessagePanel();
    selectMenu("NEWGAME");
    // The new-game items stay off while the box is up and are switched back on only after the
    // answer has faded out.
    menus->disableItem("NEWGAME", "NEW GAME");
    menus->disableItem("NEWGAME", "ARE YOU SURE?");
    // Kept within 0..1. At 60 frames a second (dt about 0.0167), a speed of 6 adds 0.1 a frame, so
    // the box is whole after ten frames; kAnswerFade takes 0.2 a frame.
    messageOpacity = std::clamp(messageOpacity + dt * messageFadeSpeed, 0.0f, 1.0f);

    if (messageOverHighScores) {
        highScorePanel.draw(*surface, highScoreOpacity, buttonPainter());
        drawHighScoreTable(1.0f);
    }
    messagePanel.draw(*surface, messageOpacity, buttonPainter());
    menus->draw(dt, *surface, originOf(messagePanel), messageOpacity);

    // This block runs once per answer, because messageAnswered is reset below.
    if (messageAnswered != kUnanswered && messageOpacity <= 0.0f) {
        // Back to a positive speed, so the next box fades in.
        messageFadeSpeed = 6.0f;
        selectMenu(messageNextMenu);
        menus->enableItem("NEWGAME", "NEW GAME");
        menus->enableItem("NEWGAME", "ARE YOU SURE?");
        const MessageAnswer answer = messageAnswered;
        messageAnswered = kUnanswered;
        // Back to the game (No, or a question the game goes on after): the resting picture it left.
        if (messageOverGame && messageResultState == kInGame) uncoverGame();
        messageOverGame = false;
        messageOverHighScores = false;
        // Taken out first: an answer may ask the next question.
        auto onYes = std::move(messageOnYes);
        auto onNo = std::move(messageOnNo);
        messageOnYes = nullptr;
        messageOnNo = nullptr;
        if (answer == kAnsweredYes && onYes) {
            // A Yes from the game puts the state back to kInGame before onYes runs, so the
            // callback sees the game's state.
            if (messageYesFromGame) state = kInGame;
            onYes();
        }
        if (answer == kAnsweredNo && onNo) onNo();
        messageYesFromGame = false;
        messageEscapeState = kEscapeAnswersNo;
        // This is set after the callbacks, so it replaces any state a callback set.
        state = messageResultState;
        if (state == kTitleFadeIn) {
            selectMenu("MAIN");
            menus->updateHover(0, 0, menu::Origin{});
            startTransition(nullptr, &titleBackground, 4.0f);
        }
        return;
    }

    menuHover(&messagePanel);
    menuInput(&messagePanel);
    const int centreX = messagePanel.x + messagePanel.width / 2;
    whiteFont->setOpacity(messageOpacity);
    whiteFont->drawText(messageTitle, centreX, messagePanel.y + 25, gfx::BitmapFont::kAlignCentre);
    generalFont->setOpacity(messageOpacity);
    generalFont->drawText(messageText, centreX, messagePanel.y + 79, gfx::BitmapFont::kAlignCentre);
    // While an answer waits for the fade, the buttons are not read again, so one click cannot
    // answer twice.
    if (messageAnswered != kUnanswered) return;
    if (menus->wasActivated("Yes")) {
        messageAnswered = kAnsweredYes;
        // The state is chosen at the click, but it is entered only when the fade-out ends.
        messageResultState = messageYesState;
        messageFadeSpeed = kAnswerFade;
        playSound(kSelectSound, false);
    } else if (menus->wasActivated("No")) {
        messageAnswered = kAnsweredNo;
        messageResultState = messageNoState;
        messageFadeSpeed = kAnswerFade;
        playSound(kSelectSound, false);
    }
}

}  // namespace app

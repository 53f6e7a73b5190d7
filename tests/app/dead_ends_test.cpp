// What a player can point at must answer: the logo on the title opens the game's own page, and
// the options say what their pictures cannot (the volumes' values, why a switch does not move).
#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "modes/game.h"

namespace {

// The logo at the title's lower left.
constexpr int kLogo[] = {60, 420};
constexpr int kMainOptions[] = {230, 437};
constexpr int kFadeFrames = 40;
// On the options panel centred on the screen (185, 25).
constexpr int kPanelX = 185, kPanelY = 25;
constexpr int kMusicMiddle[] = {kPanelX + 177, kPanelY + 92};
constexpr int kFullColourLabel[] = {kPanelX + 140, kPanelY + 199};
constexpr int kAside[] = {kPanelX + 140, kPanelY + 250};
// Right of "Return": where the notes are.
constexpr int kNotesX = kPanelX + 110, kNotesY = kPanelY + 365, kNotesW = 150, kNotesH = 45;

class DeadEnds : public AppTestCardsSeen {
protected:
    std::vector<uint32_t> notes() {
        std::vector<uint32_t> pixels;
        for (int y = kNotesY; y < kNotesY + kNotesH; ++y)
            for (int x = kNotesX; x < kNotesX + kNotesW; ++x) pixels.push_back(screenPixel(x, y));
        return pixels;
    }
    int titleDifferences() {
        int count = 0;
        for (int i = 0; i < 640 * 480; ++i)
            count += (app().surface->background[i] & 0xFFFFFFu) != (app().titleBackground.pixels[i] & 0xFFFFFFu);
        return count;
    }
};

struct CloseCase {
    const char* name;
    std::function<void(platform::Script&)> close;
};

const CloseCase kCloseCases[] = {
    {"Click", [](platform::Script& s) { s.click(320, 240); }},
    {"Escape", [](platform::Script& s) { s.key(platform::key::kEscape); }},
};

class TheLogosPage : public DeadEnds, public testing::WithParamInterface<CloseCase> {};

TEST_P(TheLogosPage, OpensOverTheTitleAndClosesBackToTheMenu) {
    int openState = -1, pageDifferences = 0;
    toMainMenu().mouseMove(kLogo[0], kLogo[1]).frames(2).click(kLogo[0], kLogo[1]).frames(3).call([&] {
        openState = app().state;
        pageDifferences = titleDifferences();
    });
    GetParam().close(script());
    script().frames(3);
    int closedState = -1, closedDifferences = -1;
    runThen([&] {
        closedState = app().state;
        closedDifferences = titleDifferences();
    });
    EXPECT_EQ(openState, app::kAbout);
    EXPECT_GT(pageDifferences, 100000) << "the page stands over the title";
    EXPECT_EQ(closedState, app::kMainMenu);
    EXPECT_EQ(closedDifferences, 0);
}

INSTANTIATE_TEST_SUITE_P(DeadEnds, TheLogosPage, testing::ValuesIn(kCloseCases),
                         [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// In a window: the volumes' values follow a click on a track, and the pointer on the "Full Colour"
// switch, which only works in full screen, says so.
TEST_F(DeadEnds, TheOptionsShowTheVolumesAndWhyFullColourWaits) {
    std::vector<uint32_t> atStart, afterClick, onFullColour, away;
    float music = -1;
    // From the stored 50 %, so the click's value differs from it.
    Settings stored;
    stored.musicVolume = 20.0f;
    storeSettings(stored);
    toMainMenu()
        .click(kMainOptions[0], kMainOptions[1])
        .frames(1)
        .mouseMove(kAside[0], kAside[1])
        .frames(kFadeFrames)
        .call([&] { atStart = notes(); });
    script().click(kMusicMiddle[0], kMusicMiddle[1]).frames(1).mouseMove(kAside[0], kAside[1]).frames(3).call([&] {
        music = app().menus->sliderValue("OPTIONS", "Music");
        afterClick = notes();
    });
    script().mouseMove(kFullColourLabel[0], kFullColourLabel[1]).frames(3).call([&] { onFullColour = notes(); });
    script().mouseMove(kAside[0], kAside[1]).frames(3).call([&] { away = notes(); });
    run();
    EXPECT_EQ(music, 50.0f);
    EXPECT_NE(atStart, afterClick) << "the music's value is shown";
    EXPECT_NE(afterClick, onFullColour);
    EXPECT_EQ(afterClick, away);
}

// The game's speaker button off: the options opened from that game say the sound is off, as the
// button does, instead of offering volumes that play nothing.
TEST_F(DeadEnds, TheOptionsOverAMutedGameSayTheSoundIsOff) {
    constexpr int kArcadeButton[] = {110, 330}, kEasy[] = {12 * 12 - 101 + 278 + 100, 152 + 60};
    constexpr int kSpeaker[] = {233, 405}, kOptionsButton[] = {140, 400};
    std::vector<uint32_t> soundOn, soundOff;
    toMainMenu().click(kArcadeButton[0], kArcadeButton[1]).frames(kFadeFrames);
    script().click(kEasy[0], kEasy[1]).frames(kFadeFrames);
    script().click(kOptionsButton[0], kOptionsButton[1]).frames(1).mouseMove(kAside[0], kAside[1]).frames(kFadeFrames);
    script().call([&] { soundOn = notes(); }).key(platform::key::kEscape).frames(kFadeFrames);
    script().click(kSpeaker[0], kSpeaker[1]).frames(2).call([this] { ASSERT_EQ(app().game->soundOn, 0); });
    script().click(kOptionsButton[0], kOptionsButton[1]).frames(1).mouseMove(kAside[0], kAside[1]).frames(kFadeFrames);
    runThen([&] { soundOff = notes(); });
    EXPECT_NE(soundOn, soundOff);
}

}  // namespace

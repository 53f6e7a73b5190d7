// The application's services on the headless platform: fades, the pause, buttons, hit tests,
// music cues and the message box request.
#include <string>

#include "app/display_switch.h"
#include "app_fixture.h"

using app::shell;
using app::switchToFullscreen;
using app::theSettings;
using gfx::Sprite;
using gfx::Surface;

namespace {

using app::Application;

TEST_F(AppTest, StartsOnTheTitleFadeAndEndsItOnTheMainMenu) {
    int stateAtFirstFrame = -1;
    // Read after the first frame, before toMainMenu adds the fade frames.
    script().frames(1).call([&] { stateAtFirstFrame = app().state; });
    toMainMenu();
    runThen([&] {
        EXPECT_EQ(app().state, app::kMainMenu);
        EXPECT_FALSE(app().inTransition);
        // The logo is part of the title now, and the title is on screen.
        const Sprite& title = app().titleBackground;
        // Only the low 24 bits of the title are compared with what is on screen.
        for (auto [x, y] : {std::pair{600, 20}, std::pair{60, 430}, std::pair{320, 100}})
            EXPECT_EQ(screenPixel(x, y), title.pixels[y * 640 + x] & 0xFFFFFFu) << x << "," << y;
    });
    EXPECT_EQ(stateAtFirstFrame, app::kTitleFadeIn);
}

// Every pixel of the plain title is compared with titleBackground. Changes may appear only in the
// 114 by 90 box at 10, 380, which ends at y 470, ten rows above the bottom edge.
TEST_F(AppTest, TheLogoIsBlendedIntoTheTitleAboveTheBottomEdge) {
    runThen([&] {
        const Sprite plain("resources\\gfx\\title.jpg", true);
        const Sprite& logo = app().logo;
        ASSERT_EQ(logo.width, 114);
        ASSERT_EQ(logo.height, 90);
        int changedInside = 0, changedOutside = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const bool differs = plain.pixels[y * 640 + x] != app().titleBackground.pixels[y * 640 + x];
                const bool inside = x >= 10 && x < 124 && y >= 380 && y < 470;
                (inside ? changedInside : changedOutside) += differs;
            }
        EXPECT_GT(changedInside, 1000);
        EXPECT_EQ(changedOutside, 0);
    });
}

TEST_F(AppTest, AFadeStartsFromThePictureOnScreenWhateverItWasGiven) {
    toMainMenu().call([&] {
        Surface& s = *app().surface;
        s.targetFrame();
        // 10, 20, 30 is 0x0A141E. startTransition must take its start picture from this frame
        // rather than from the red sprite passed as from.
        s.fillRect(0, 0, 640, 480, 10, 20, 30);
        Sprite from(640, 480), to(640, 480);
        from.fill(0xFFFF0000u);
        to.fill(0xFF0000FFu);
        app().startTransition(&from, &to, 2.0f);
        EXPECT_EQ(s.background[1000] & 0xFFFFFFu, 0x0A141Eu);
        EXPECT_TRUE(app().inTransition);
        // Half way: a mix of the two.
        EXPECT_FALSE(app().stepTransition(0.25f));
        EXPECT_FALSE(app().stepTransition(0.25f));
        // After two steps of 0.25 the blue channel is about half way from 0x1E to 0xFF: 30 + 225 /
        // 2 gives 142, which is 0x8E.
        EXPECT_NEAR(int(s.frame[1000] & 0xFF), 0x1E + (0xFF - 0x1E) / 2, 2);
        // Progress 1 is drawn once more before the fade reports its end.
        EXPECT_FALSE(app().stepTransition(0.25f));
        EXPECT_TRUE(app().stepTransition(0.25f));
        EXPECT_FALSE(app().inTransition);
        EXPECT_EQ(s.frame[1000] & 0xFFFFFFu, 0x0000FFu);
        EXPECT_EQ(s.background[1000] & 0xFFFFFFu, 0x0000FFu);
        // When the fade ends, frame and background both hold the target, and dirty tracking is on
        // again.
        EXPECT_TRUE(s.dirtyTracking);
    });
    run();
}

TEST_F(AppTest, PauseKeyDarkensTheScreenAndAClickBringsItBackUnpresentedForOneFrame) {
    uint32_t before = 0;
    int presentsWhenResumed = 0;
    toMainMenu().call([&] { before = screenPixel(600, 20); });
    script().character('p').frames(1).call([&] {
        EXPECT_EQ(app().state, app::kPaused);
        EXPECT_EQ(app().resumeState, app::kMainMenu);
        EXPECT_TRUE(shell.paused);
        // Black at 0.7 over the title: about three tenths of each channel stay.
        const uint32_t dark = screenPixel(600, 20);
        EXPECT_NEAR(red(dark), red(before) * 77 / 256, 2);
        EXPECT_NEAR(blue(dark), blue(before) * 77 / 256, 2);
    });
    // Nothing but a click ends it.
    script().character('x').frames(3).call([&] { EXPECT_EQ(app().state, app::kPaused); });
    // The count is taken at the click. The frame that ends the pause presents nothing, and the
    // next frame presents the title as it was before the pause.
    script().click(300, 20).call([&] { presentsWhenResumed = presents(); }).frames(1).call([&] {
        EXPECT_EQ(app().state, app::kMainMenu);
        EXPECT_FALSE(shell.paused);
        EXPECT_EQ(presents(), presentsWhenResumed);
    });
    script().frames(1);
    runThen([&] {
        EXPECT_EQ(presents(), presentsWhenResumed + 1);
        EXPECT_EQ(screenPixel(600, 20), before);
    });
}

TEST_F(AppTest, LosingTheFocusPausesWithTheOverlayAndMutesTheMusic) {
    toMainMenu();
    // The pause outlasts the return of focus, and the mixer stays open. Only the click below ends
    // it.
    script().focus(false).frames(2).focus(true).frames(2).call([&] {
        EXPECT_EQ(app().state, app::kPaused);
        EXPECT_TRUE(app().sound->mixer().isOpen());
    });
    script().click(10, 10).frames(1);
    runThen([&] { EXPECT_EQ(app().state, app::kMainMenu); });
}

TEST_F(AppTest, ThePauseCannotStartDuringAFadeNorNest) {
    // An upper case P during the title fade starts no pause.
    script().frames(1).character('P').frames(1).call([&] {
        EXPECT_EQ(app().state, app::kTitleFadeIn);
        EXPECT_FALSE(shell.paused);
    });
    // A second pause request while paused must keep the main menu as the resume state and must not
    // replace it with the pause itself.
    toMainMenu().character('p').frames(1).call([&] {
        app().setPaused(true, true);
        EXPECT_EQ(app().resumeState, app::kMainMenu);
    });
    runThen([] {});
}

// The window lost during the fade leaves no pause behind it: the pause key then pauses the menu.
TEST_F(AppTest, FocusLostDuringTheTitleFadeLeavesThePauseKeyWorking) {
    script().frames(2).focus(false).frames(1).focus(true).frames(1).call(
        [&] { EXPECT_EQ(app().state, app::kTitleFadeIn); });
    toMainMenu().character('p').frames(1).call([&] {
        EXPECT_EQ(app().state, app::kPaused);
        EXPECT_EQ(app().resumeState, app::kMainMenu);
    });
    script().click(300, 20).frames(1);
    runThen([&] { EXPECT_EQ(app().state, app::kMainMenu); });
}

TEST_F(AppTest, ButtonsBrightenOnlyWhileTheCursorIsStrictlyInside) {
    struct Case {
        int cursorX, cursorY;
        bool bright;
    };
    // The button covers 100 to 170 by 100 to 130. Only points strictly inside, x 101 to 169 and y
    // 101 to 129, brighten, so 100 and 170 on the edges stay dark.
    const Case cases[] = {{150, 115, true},  {101, 115, true},  {100, 115, false},
                          {170, 115, false}, {150, 100, false}, {150, 130, false}};
    toMainMenu().call([&] {
        Surface& s = *app().surface;
        for (size_t i = 0; i < std::size(cases); ++i) {
            app().cursor->x = cases[i].cursorX;
            app().cursor->y = cases[i].cursorY;
            s.targetFrame();
            s.fillRect(80, 80, 120, 80, 0, 0, 0);
            app().drawButton("", 100, 100, 70, 30, 0, 0, 100, 1.0f);
            const uint32_t fill = s.frame[105 * 640 + 105] & 0xFFFFFFu;
            // The fill reads 100 in blue when dark and 250 when bright.
            EXPECT_EQ(fill, cases[i].bright ? 250u : 100u) << "case " << i;
            // The frame: white lines just outside the box on all four sides.
            EXPECT_EQ(s.frame[99 * 640 + 130] & 0xFFFFFFu, 0xFFFFFFu);
            EXPECT_EQ(s.frame[115 * 640 + 99] & 0xFFFFFFu, 0xFFFFFFu);
            EXPECT_EQ(s.frame[115 * 640 + 170] & 0xFFFFFFu, 0xFFFFFFu);
            EXPECT_EQ(s.frame[130 * 640 + 130] & 0xFFFFFFu, 0xFFFFFFu);
            // Row 98, just above the frame line, keeps the black from fillRect.
            EXPECT_EQ(s.frame[98 * 640 + 130] & 0xFFFFFFu, 0u);
            // The frame is closed at its four corners: the top line runs from x to x + width.
            for (const int corner : {99 * 640 + 99, 99 * 640 + 170, 130 * 640 + 99, 130 * 640 + 170})
                EXPECT_EQ(s.frame[corner] & 0xFFFFFFu, 0xFFFFFFu) << "corner " << corner % 640 << "," << corner / 640;
            // The top line stops at the corner, and x 171 keeps the black.
            EXPECT_EQ(s.frame[99 * 640 + 171] & 0xFFFFFFu, 0u);
        }
    });
    runThen([] {});
}

TEST_F(AppTest, CursorHitTestsDifferOnlyOnTheEdges) {
    struct Case {
        int x, y;
        bool inside, within;
    };
    // cursorInside excludes the edges and cursorWithin includes them. For example, 10, 15 and 20,
    // 20 are within but not inside, while 9, 15 is neither.
    const Case cases[] = {{15, 15, true, true},  {10, 15, false, true}, {20, 15, false, true},  {15, 10, false, true},
                          {15, 20, false, true}, {9, 15, false, false}, {21, 21, false, false}, {20, 20, false, true}};
    runThen([&] {
        for (const Case& c : cases) {
            app().cursor->x = c.x;
            app().cursor->y = c.y;
            EXPECT_EQ(app().cursorInside(10, 10, 20, 20), c.inside) << c.x << "," << c.y;
            EXPECT_EQ(app().cursorWithin(10, 10, 20, 20), c.within) << c.x << "," << c.y;
        }
    });
}

TEST_F(AppTest, MessageBoxRequestKeepsAtMost127CharactersAndEntersTheBox) {
    toMainMenu();
    runThen([&] {
        const std::string longTitle(200, 'T');
        bool yes = false;
        app().showMessageBox(
            "HIGHSCORES", longTitle.c_str(), "text", 5, 6, [&] { yes = true; }, nullptr);
        // A title of 200 characters is cut to 127.
        EXPECT_EQ(std::string(app().messageTitle), std::string(127, 'T'));
        EXPECT_STREQ(app().messageNextMenu, "HIGHSCORES");
        EXPECT_EQ(app().state, app::kMessageBox);
        EXPECT_EQ(app().messageOpacity, 0.0f);
        EXPECT_EQ(app().messageFadeSpeed, 6.0f);
        EXPECT_EQ(app().messageYesState, 5);
        EXPECT_EQ(app().messageNoState, 6);
        ASSERT_TRUE(app().messageOnYes);
        // The no callback was passed as nullptr, so messageOnNo stays empty.
        EXPECT_FALSE(app().messageOnNo);
        // Put back by hand, so the test ends on the main menu.
        app().state = app::kMainMenu;
    });
}

// The game says where its question stands; the title has no say, and the application's own
// boxes stay in the middle.
TEST_F(AppTest, AQuestionStandsWhereTheGameAskedForItWhateverItsTitle) {
    using Place = game::GameServices::QuestionPlace;
    struct Case {
        const char* title;
        bool fromGame;
        Place place;
        int x;
    };
    // 9 * 12 + 278 is 386, so a question over a nine column board stands at 285, against 219 for
    // the screen centre.
    constexpr int kNineColumnsCentre = 9 * 12 + 278;
    const Case cases[] = {
        {"Save Game?", true, Place::ScreenCentre, 320 - 101},
        {"Continue Game?", true, Place::OverBoard, kNineColumnsCentre - 101},
        {"Save Game?", false, Place::OverBoard, 320 - 101},
    };
    toMainMenu();
    for (const Case& c : cases) {
        script()
            .call([&] {
                app().game->boardWidth = 9;
                // An earlier question over the board must not carry over to the application's own.
                app().ask("Earlier", "text", false, nullptr, nullptr, game::GameServices::EscapeTo::Title,
                          Place::OverBoard);
                if (c.fromGame)
                    app().ask(c.title, "text", false, nullptr, nullptr, game::GameServices::EscapeTo::Title, c.place);
                else app().showMessageBox("MAIN", c.title, "text", app::kMainMenu, app::kMainMenu, nullptr, nullptr);
            })
            .frames(1)
            .call([&] {
                SCOPED_TRACE(c.title);
                EXPECT_EQ(app().messagePanel.x, c.x);
                EXPECT_EQ(app().messagePanel.y, 240 - 87);
            })
            .key(platform::key::kEscape)
            .frames(kTitleFadeFrames);
    }
    runThen([&] { EXPECT_EQ(app().state, app::kMainMenu); });
}

TEST_F(AppTest, MusicTimersPauseTheTuneThenJumpToTheResumeOrder) {
    toMainMenu().call([&] {
        app().musicPauseTimer = 0.05f;  // three frames
        app().musicResumeOrder = 5;
    });
    // Four frames take the 0.05 timer to zero. The resume timer of 0.03 then runs out within the
    // three frames that follow.
    script().frames(4).call([&] {
        EXPECT_EQ(app().musicPauseTimer, 0.0f);
        EXPECT_TRUE(app().musicPausedByTimer);
        app().musicResumeTimer = 0.03f;
    });
    script().frames(3);
    runThen([&] {
        EXPECT_EQ(app().musicResumeTimer, 0.0f);
        EXPECT_FALSE(app().musicPausedByTimer);
        EXPECT_EQ(app().sound->musicOrder(), 5);
    });
}

TEST_F(AppTest, AppliedVolumesFollowTheSettingsForEveryRealOrder) {
    runThen([&] {
        theSettings.musicVolume = 30.0f;
        theSettings.effectsVolume = 70.0f;
        // Each of these orders takes the settings divided by 100: 30 and 70 become 0.3 and 0.7.
        // Order -1 below leaves the 1.0 as it was set.
        for (int order : {0, 14, 19, 26}) {
            app().sound->setVolumes(1.0f, 1.0f);
            app().applyVolumes(order);
            EXPECT_FLOAT_EQ(app().sound->musicVolume, 0.3f);
            EXPECT_FLOAT_EQ(app().sound->effectsVolume, 0.7f);
        }
        app().sound->setVolumes(1.0f, 1.0f);
        app().applyVolumes(-1);
        EXPECT_FLOAT_EQ(app().sound->musicVolume, 1.0f);
    });
}

TEST_F(AppTest, SoundSwitchesGateOneShotAndLoopedSoundsApart) {
    runThen([&] {
        // Turning effects off refuses one-shot sounds with -1 but still plays looped ones. Turning
        // loops off refuses only the looped ones.
        app().effectsEnabled = 0;
        EXPECT_EQ(app().playSound(app::kSelectSound, false), -1);
        EXPECT_GE(app().playSound(app::kSelectSound, true), 0);
        app().effectsEnabled = 1;
        app().loopsEnabled = 0;
        EXPECT_EQ(app().playSound(app::kSelectSound, true), -1);
        EXPECT_GE(app().playSound(app::kSelectSound, false), 0);
    });
}

TEST_F(AppTest, ADisplaySwitchIsWrittenToTheSettingsByTheNextFrame) {
    toMainMenu().sysCommand(platform::kSysCommandMaximize).frames(1);
    runThen([&] {
        // Maximizing leaves full screen, and the stored settings read windowed 0 at 32 bits by the
        // next frame.
        EXPECT_FALSE(shell.windowedNow);
        const auto stored = storedSettings();
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->windowed, 0);
        EXPECT_EQ(stored->colourDepth, 32);
    });
}

TEST_F(AppTest, TheSoundRestartsAfterASwitchOnlyWhenTheDepthChanged) {
    int rateAfterSwitch = 0;
    toMainMenu().sysCommand(platform::kSysCommandMaximize).frames(1).call([&] { rateAfterSwitch = audio.rate(); });
    runThen([&] {
        // The depth stayed at 32, so the rate is still 44100. A depth of 16 against the last 32
        // reopens the sound at 22050 and restarts the title order.
        EXPECT_EQ(rateAfterSwitch, 44100);
        shell.currentDepth = 16;
        app().lastSoundDepth = 32;
        switchToFullscreen();
        EXPECT_EQ(audio.rate(), 22050);
        EXPECT_EQ(app().sound->musicOrder(), modes::kOrderTitle);
    });
}

}  // namespace

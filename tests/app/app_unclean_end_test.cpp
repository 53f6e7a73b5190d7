// After a run that did not end normally only the display goes back to its default (a window at
// 32 bits), the one choice that can stop the game from starting; the title says so in one line
// until the player moves on.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/crash_marker.h"
#include "app_fixture.h"

namespace {

using UncleanEnd = AppTest;

constexpr int kArcadeButton[] = {110, 330};

// Pixels of the sky band over the title that differ from the title picture by more than a
// 16-bit display rounds them.
int changedInSky(const platform::PresentedFrame& shown, const gfx::Sprite& title) {
    int changed = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 640; ++x) {
            const uint32_t a = shown.pixels[size_t(y) * 640 + size_t(x)], b = title.pixels[y * 640 + x];
            const int most =
                std::max({std::abs(red(a) - red(b)), std::abs(green(a) - green(b)), std::abs(blue(a) - blue(b))});
            changed += most > 8;
        }
    }
    return changed;
}

TEST_F(UncleanEnd, OnlyTheDisplayIsResetAndTheTitleSaysWhy) {
    struct Case {
        const char* name;
        bool crashed;
        uint8_t windowed;
        int32_t depth;
        bool reset;
    };
    const Case cases[] = {
        {"NormalEndInFullscreen", false, 0, 16, false},
        {"UncleanEndInFullscreen16", true, 0, 16, true},
        {"UncleanEndInAWindowAt16", true, 1, 16, true},
        {"UncleanEndInTheDefaultWindow", true, 1, 32, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings saved;
        saved.windowed = c.windowed;
        saved.colourDepth = c.depth;
        saved.musicVolume = 10.0f;
        saved.effectsVolume = 20.0f;
        saved.systemCursor = 1;
        saved.hintsEnabled = 0;
        storeSettings(saved);
        if (c.crashed) TempHome::writeFile(crashMarker(), {4, 19, 25, 40});

        platform::HeadlessPlatform local;
        bool toldAtTitle = false, toldInGame = true;
        int skyChanged = -1;
        local.script().frames(kTitleFadeFrames).call([&] {
            toldAtTitle = app::displayResetAfterUncleanEnd();
            skyChanged = changedInSky(*local.headlessVideo().lastFrame(), app().titleBackground);
        });
        local.script().click(kArcadeButton[0], kArcadeButton[1]).frames(2).call([&] {
            toldInGame = app::displayResetAfterUncleanEnd();
        });
        app::runGame(local, hooks);

        EXPECT_EQ(toldAtTitle, c.reset);
        EXPECT_EQ(skyChanged > 0, c.reset) << skyChanged << " pixels";
        EXPECT_FALSE(toldInGame) << "said on the first screen only";
        const Settings after = *storedSettings();
        EXPECT_EQ(after.windowed, c.reset ? 1 : c.windowed);
        EXPECT_EQ(after.colourDepth, c.reset ? 32 : c.depth);
        // Nothing else the player chose goes with it.
        EXPECT_EQ(after.musicVolume, 10.0f);
        EXPECT_EQ(after.effectsVolume, 20.0f);
        EXPECT_EQ(after.systemCursor, 1);
        EXPECT_EQ(after.hintsEnabled, 0);
    }
}

}  // namespace

// The options opened over a game in progress, and the tables visited from them.
#include "app_fixture.h"
#include "modes/game.h"

namespace {

constexpr int kArcadeButton[] = {110, 330};
constexpr int kOptionsButton[] = {140, 400};
constexpr int kHighScoresItem[] = {330, 345};
// Arcade's difficulty card over its 12 columns: "Easy", then the instruction card.
constexpr int kEasy[] = {12 * 12 - 101 + 278 + 100, 152 + 60};
constexpr int kInstructionCard[] = {400, 200};
// Where the pointer rests while the screen is compared, and the corner its arrow covers.
constexpr int kRest[] = {630, 470};
constexpr int kArrowCornerX = 600, kArrowCornerY = 440;
constexpr int kFadeFrames = 40;

class OptionsFromGameTest : public AppTest {
protected:
    platform::Script& clickAt(const int (&at)[2]) { return script().click(at[0], at[1]).frames(1); }
    platform::Script& rest() { return script().mouseMove(kRest[0], kRest[1]).frames(kFadeFrames); }

    std::vector<uint32_t> screenOutsideTheArrow() {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (x < kArrowCornerX || y < kArrowCornerY) pixels.push_back(screenPixel(x, y));
        return pixels;
    }
};

TEST_F(OptionsFromGameTest, ComeBackFromTheTablesAsTheyLeft) {
    std::vector<uint32_t> before;
    toMainMenu();
    clickAt(kArcadeButton).frames(kFadeFrames);
    clickAt(kEasy).frames(2 * kFadeFrames);
    clickAt(kInstructionCard).frames(2).call([&] { ASSERT_EQ(app().game->state, modes::Playing); });
    clickAt(kOptionsButton).frames(kFadeFrames);
    rest().call([&] {
        ASSERT_EQ(app().state, app::kOptions);
        before = screenOutsideTheArrow();
    });
    clickAt(kHighScoresItem).frames(kFadeFrames).call([&] { EXPECT_EQ(app().state, app::kHighScores); });
    script().key(platform::key::kEscape).frames(kFadeFrames);
    rest();
    runThen([&] {
        ASSERT_EQ(app().state, app::kOptions);
        const std::vector<uint32_t> after = screenOutsideTheArrow();
        ASSERT_EQ(after.size(), before.size());
        size_t differ = 0;
        for (size_t i = 0; i < after.size(); ++i) differ += after[i] != before[i];
        EXPECT_EQ(differ, 0u) << "pixels darker or otherwise changed after the visit";
    });
}

}  // namespace

#pragma once

#include <cstdint>

namespace app {

// The application's top-level states. The numbers are shared with the game, which writes
// TitleFadeIn and reads InGame; values without a name do nothing per frame.
enum AppState : int32_t {
    kInGame = 1,
    kTitleFadeIn = 8,
    kMainMenu = 9,
    kOptions = 12,
    kOpenOptions = 13,
    kMessageBox = 14,
    kHighScores = 16,
    kHighScoreEntry = 17,
    kAbout = 18,  // the game's own page, opened by the logo on the title
    kPaused = 20,
    kQuit = 99,
};

inline constexpr const char* kMusicPath = "resources\\sfx\\shakestack.it";
inline constexpr const char* kSelectSound = "resources\\sfx\\select.ogg";
inline constexpr const char* kTypeSound = "resources\\sfx\\type.ogg";

}  // namespace app

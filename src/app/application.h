#pragma once

// The one application object: the pictures, panels, menus and fonts shown outside the play, the
// services the game and the screens share, and the top-level state machine.
//   application.cpp        construction, resources, display switches, exit
//   app_sound.cpp          sound switches, volumes, music timers
//   app_services.cpp       transitions, message box request, pause, cursor, hover glow
//   app_trip_record.cpp    the World Trip progress kept in the high-score record
//   app_frame.cpp          the per-frame dispatch and the keys that work everywhere
//   main_menu.cpp, options_screen.cpp, high_score_screen.cpp, message_box_screen.cpp,
//   about_screen.cpp

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/app_state.h"
#include "app/button.h"
#include "app/frame_timer.h"
#include "app/input_state.h"
#include "app/mode_buttons.h"
#include "app/panel.h"
#include "app/shell_application.h"
#include "game/game_services.h"
#include "gfx/sprite.h"
#include "menu/menu_system.h"
#include "modes/game.h"
#include "modes/replay_services.h"

namespace gfx {
class BitmapFont;
class Surface;
}  // namespace gfx

namespace platform {
class Display;
}  // namespace platform

namespace sound {
class SoundManager;
}  // namespace sound

namespace app {

class Engine;

class Application final : public ShellApplication, public game::GameServices {
public:
    static constexpr int kTextLength = 128;  // message box strings, terminator included

    explicit Application(Engine& engine);
    // Runs after the Engine is gone: touches neither the surface, nor the input, nor the sound.
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The shell's calls.
    void frame() override;
    // Asked again now: what changed since the last frame without a message (a call from a test,
    // say) counts too.
    bool atRest() const override { return restingFrames >= kFramesBeforeRest && standsStill(); }
    bool inPauseState() const override { return state == kPaused; }
    void setPaused(bool pause, bool muteSound) override;
    void saveOnExit() override;
    void clearHoverGlow() override;
    void setDisplay(platform::Display* newDisplay) override;
    void reloadAfterModeChange() override;
    void storeOptionValues() override;
    void syncCursorOption() override;

    // What the game asks of the application.
    void playSound(const char* path) override { playSound(path, false); }
    void musicCue(int order) override;
    int musicOrder() override;
    void pauseMusicAfter(float seconds, int resumeOrder) override;
    bool keyReleased(uint32_t key) override;
    bool applicationInGame() override;
    // The World Trip progress inside the high-score record (app_trip_record.cpp).
    game::TripProgress tripProgress() override;
    void setTripProgress(const game::TripProgress& trip) override;
    void saveHighScores() override;
    void loadHighScores() override;
    // The game's flow (game_link.cpp).
    int playLooped(const char* path) override { return playSound(path, true); }
    void stopLooped(int channel, const char* path) override;
    void resumeMusicAfter(float seconds, int order) override;
    void ask(const char* title, const char* text, bool yesLeavesGame, std::function<void()> onYes,
             std::function<void()> onNo, EscapeTo escape, QuestionPlace place) override;
    void skipPresent() override { presentThisFrame = 0; }
    bool paused() override;
    void setGameSound(bool on) override;
    void openOptionsFromGame() override;
    bool instructionsPending(int mode) override;
    void instructionsShown(int mode) override;
    bool hintsEnabled() override;
    void turnHintsOff() override;
    void drawTextButton(const char* text, int x, int y, int width, int height, int red, int green, int blue,
                        float opacity) override {
        drawButton(text, x, y, width, height, red, green, blue, opacity);
    }
    void placePointer(int x, int y) override;
    bool insertHighScore(float score) override;
    void returnToTitle() override;

    // Services of the screens and the game.
    void startTransition(const gfx::Sprite* fromImage, const gfx::Sprite* toImage, float speed) override;
    bool stepTransition(float dt) override;
    int playSound(const char* name, bool loop);
    void setSoundEnabled(bool on);
    void applyVolumes(int order);
    void runMusicTimers();
    void showMessageBox(const char* menuName, const char* title, const char* text, int yesState, int noState,
                        std::function<void()> onYes, std::function<void()> onNo);
    void drawButton(const char* text, int x, int y, int width, int height, int red, int green, int blue,
                    float opacity) const;
    // Strict: the edges are outside.
    bool cursorInside(int x0, int y0, int x1, int y1) const;
    // Inclusive.
    bool cursorWithin(int x0, int y0, int x1, int y1) const;
    void updateHoverGlow();
    void handleGlobalKeys();

    // Screens the game opens.
    void openOptions();
    void openHighScores();
    // After the game placed its score in the table (newEntryRow): the name is typed next.
    void beginHighScoreEntry() override;
    void drawHighScoreTable(float opacity);
    // The Yes action of the table's "RESET" question.
    void resetShownHighScores();

    const game::GameConfig& gameConfig() const { return game->config; }
    ButtonPainter buttonPainter() const { return ButtonPainter{surface, whiteFont.get(), cursor}; }

    // Engine services, not owned.
    sound::SoundManager* sound;
    platform::Display* display;
    gfx::Surface* surface;
    InputState* input;
    FrameTimer timer;
    CursorPosition* cursor;
    Engine* engine;
    int32_t screenWidth;
    int32_t screenHeight;

    int32_t state = 0;
    int32_t stateBeforeOptions = 0;
    int32_t resumeState = 0;
    uint8_t loopsEnabled = 1;
    uint8_t effectsEnabled = 1;

    // Pictures.
    gfx::Sprite titleBackground;
    gfx::Sprite playfieldBackground;
    gfx::Sprite optionsImage;
    gfx::Sprite messageBoxImage;
    const gfx::Sprite* highScoreImage = nullptr;
    gfx::Sprite highScoreEntryImage;
    gfx::Sprite highScorePlainImage;
    const gfx::Sprite* currentCursor = nullptr;
    gfx::Sprite handCursor;
    gfx::Sprite grabCursor;
    gfx::Sprite arrowCursor;
    // The mode buttons' glow: the mask takes the title's colours and the sparkles, the shape
    // keeps the alpha the mask was loaded with and is what reaches the screen.
    gfx::Sprite hoverMasks[kModeButtonCount];
    gfx::Sprite hoverShapes[kModeButtonCount];
    std::unique_ptr<gfx::BitmapFont> menuFont;
    std::unique_ptr<menu::MenuSystem> menus;
    const gfx::Sprite* menuButtons = nullptr;
    // The game's fonts and logo, which the services draw with too.
    std::unique_ptr<gfx::BitmapFont> generalFont;
    std::unique_ptr<gfx::BitmapFont> whiteFont;
    std::unique_ptr<gfx::BitmapFont> digitFont;
    gfx::Sprite logo;

    // Stands between the game and this application and writes every game down; built first.
    std::unique_ptr<modes::ReplayRecorder> recorder;
    std::unique_ptr<modes::Game> game;

    Panel optionsPanel;
    Panel messagePanel;
    Panel highScorePanel;

    float transitionSpeed = 0.0f;
    float transitionProgress = 0.0f;
    double frameSeconds = 0.0;
    float optionsOpacity = 0.0f;
    float optionsFadeSpeed = 4.5f;
    float messageOpacity = 0.0f;
    float messageFadeSpeed = 0.0f;
    float appliedMusicVolume = -1.0f;
    float appliedEffectsVolume = -1.0f;
    float highScoreOpacity = 0.0f;
    float highScoreFadeSpeed = 4.0f;
    float caretTimer = 0.0f;
    int32_t highScoreMode = 0;
    int32_t newEntryRow = -1;
    int32_t musicResumeOrder = 0;
    std::vector<uint32_t> snapshot;
    uint8_t inTransition = 0;
    uint8_t rightClicked = 0;
    uint8_t clicked = 0;
    uint8_t pressed = 0;
    uint8_t dragging = 0;
    uint8_t presentThisFrame = 0;
    // Set: the music timers leave the module's pause state alone. It is flipped, never set or
    // cleared, on each return to the title from a game and when the menus unmute a muted game,
    // so the timed pause after a game's closing tune comes in every other game. The game's music
    // has always run that way; it is kept on purpose.
    uint8_t musicTimerHold = 0;
    uint8_t firstMenuEntry = 0;
    char messageTitle[kTextLength] = {};
    char messageText[kTextLength] = {};
    char messageNextMenu[kTextLength] = {};
    int32_t messageYesState = 0;
    int32_t messageNoState = 0;
    int32_t messageResultState = 0;
    // Where Esc takes the box without an answer; kEscapeAnswersNo: Esc is the No button.
    static constexpr int32_t kEscapeAnswersNo = -1;
    int32_t messageEscapeState = kEscapeAnswersNo;
    // Which button answered the box (none while it waits).
    enum MessageAnswer : uint8_t { kUnanswered, kAnsweredYes, kAnsweredNo, kEscaped };
    MessageAnswer messageAnswered = kUnanswered;
    float hoverSpawnTimers[kModeButtonCount] = {};
    float hoverGlowTimers[kModeButtonCount] = {};
    int32_t gameMode = 0;

    // Frames in a row that ended with the picture standing still (see standsStill).
    int32_t restingFrames = 0;
    // The frame that enters a still state still shows the one before it: one more is drawn.
    static constexpr int kFramesBeforeRest = 2;

    // Music cues, counted down at the start of every frame (0 = idle).
    float musicPauseTimer = 0.0f;
    float musicResumeTimer = 0.0f;
    bool musicPausedByTimer = false;
    // The message box's answers; either may be empty.
    std::function<void()> messageOnYes;
    std::function<void()> messageOnNo;
    // The box asks to reset the table on screen, which stays visible under it.
    bool messageOverHighScores = false;
    // The Yes action leaves the game: the game state is current while it runs.
    bool messageYesFromGame = false;
    // The box stands over the game, whose resting picture waits in the saved buffer.
    bool messageOverGame = false;
    // The game asked for the box over its board.
    bool messageOverBoard = false;
    // The options panel is part of the background (opened from the main menu, fully faded in).
    bool optionsPanelFixed = false;
    // The display depth the sound was last started for; 0 before the first start.
    int lastSoundDepth = 0;

private:
    void loadResources(bool firstTime);
    void loadPictures();
    void loadFonts();
    void startSound();
    void buildPanels();
    // The panel of the screen being paused, into the current target.
    void drawPausedScreen(int pausedState, bool intoBackground);
    // The options' game-cursor switch.
    bool gameCursorsOn() const;
    // The game's sparkles for one mode button, drawn into its mask.
    void drawButtonSparkles(int button);
    // The game's count-up sound follows the pause.
    void pauseGameSounds();
    void resumeGameSounds();
    // The game's own sound switch back on.
    void restoreGameSound();
    void readMouse();
    // The main menu with nothing under way: no glow, no music cue, no button held.
    bool standsStill() const;
    void keepSettingsWithDisplay();
    void runState();
    void enterTitle();
    // The screens, one per state.
    void mainMenuFrame();
    void optionsFrame();
    void closeOptions();
    void optionsInput(bool fromGame);
    void storeOptionsInSettings();
    void updateDisplayToggles();
    void updateHintsOption();
    // The game's own page behind the title's logo (about_screen.cpp).
    void openAbout();
    void aboutFrame();
    void highScoreFrame();
    void nameEntryFrame();
    void messageBoxFrame(float dt);
    void gameFrame();
    // The menu runtime's current menu.
    bool currentMenuIs(const char* name) const { return menus->isCurrentMenu(name); }
    void selectMenu(const char* name) { menus->selectMenu(name); }
    static menu::Origin originOf(const Panel& panel) { return menu::Origin{panel.x, panel.y}; }
    // Pointer and buttons to the current menu, in this order; a click plays the select sound.
    void menuHover(const Panel* panel);
    void menuInput(const Panel* panel);
    bool itemHovered(const char* name) const;
    void drawOptionsPanel(float opacity);
    void drawOptionsNotes(float opacity);
    void redrawTitle();
    void placeMessagePanel();
    // The game's part of the screens.
    void startGame(int mode);
    void spawnButtonSparkles(int button, int width, int height);
    int gameBoardWidth() const;
    // Before a box or panel is laid over the game: the resting picture as it is goes to the saved
    // buffer, and the board's moving blocks are held where they are (see Game::holdBoardPicture).
    // False when the game is not what the screen shows.
    bool coverGame();
    // Back to play: the resting picture the game left.
    void uncoverGame();
    // The covered game again under a panel that stays or fades out: the resting picture it left,
    // with the board's moving blocks held where they were, in both layers.
    void showCoveredGame();
    void rearmHints();
};

// The one application, while it exists.
extern Application* theApp;

// Plays through the application's sound switches; -1 when there is no application.
int playSound(const char* name, bool loop);

}  // namespace app

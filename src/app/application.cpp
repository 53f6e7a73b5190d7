#include "app/application.h"

#include "app/engine.h"
#include "app/high_scores.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "app/system_cursor.h"
#include "gfx/bitmap_font.h"
#include "gfx/font_tables.h"
#include "gfx/surface.h"
#include "platform/display.h"
#include "sound/sound_manager.h"

namespace app {

Application* theApp = nullptr;

int playSound(const char* name, bool loop) { return theApp != nullptr ? theApp->playSound(name, loop) : -1; }

namespace {

constexpr int kPlayfieldNeedleStart = 277;

// A font as the game draws with it: the sheet, the glyph table and its spacing.
std::unique_ptr<gfx::BitmapFont> loadFont(gfx::Surface* surface, const char* colour, const char* alpha,
                                          const int32_t* table, int values, float spacing) {
    auto font = std::make_unique<gfx::BitmapFont>(surface, colour, alpha, table, values, true);
    font->setSpacing(spacing);
    return font;
}

// The mask keeps only its alpha, colour black; the shape keeps the same alpha for good, since
// the sparkles drawing into the mask may change its alpha bytes.
void loadHoverMask(const char* path, gfx::Sprite& mask, gfx::Sprite& shape) {
    mask = gfx::Sprite(path, path, true);
    for (int i = 0; i < mask.pixelCount; ++i) mask.pixels[i] &= 0xFF000000u;
    shape = gfx::Sprite(mask.width, mask.height);
    shape.copyFrom(mask, 0, 0, 0, 0, mask.width, mask.height);
}

// What a rebuild of the menus from the script would forget: the menu on screen and which items
// are switched off. The same script makes the same tables, so places match one for one.
struct MenuScreen {
    int current = -1;
    int menuCount = 0;
    bool enabled[menu::kMaxMenus][menu::kMaxItems] = {};

    static MenuScreen of(const menu::MenuSystem& menus) {
        MenuScreen screen;
        screen.current = menus.current;
        screen.menuCount = menus.menuCount;
        for (int m = 0; m < menus.menuCount; ++m)
            for (int i = 0; i < menus.menus[m].itemCount; ++i) screen.enabled[m][i] = menus.menus[m].items[i].enabled;
        return screen;
    }

    void restoreInto(menu::MenuSystem& menus) const {
        if (current < 0 || menus.menuCount != menuCount) return;
        menus.current = current;
        for (int m = 0; m < menuCount; ++m)
            for (int i = 0; i < menus.menus[m].itemCount; ++i) menus.menus[m].items[i].enabled = enabled[m][i];
    }
};

}  // namespace

Application::Application(Engine& owner)
    : sound(owner.sound.get()),
      display(owner.display),
      surface(owner.surface.get()),
      input(owner.input.get()),
      cursor(&owner.cursor),
      engine(&owner),
      screenWidth(owner.width),
      screenHeight(owner.height) {
    theApp = this;
    timer.setTargetRate(60);
    snapshot.assign(size_t(screenWidth) * size_t(screenHeight), 0);

    // The game's text boxes keep the fonts they are given, so the fonts come first.
    loadFonts();
    recorder = std::make_unique<modes::ReplayRecorder>(*this);
    game = std::make_unique<modes::Game>(*surface, *recorder,
                                         modes::GameFonts{generalFont.get(), whiteFont.get(), digitFont.get()});
    recorder->attach(*game);
    loadResources(true);
    // The tiles are cut by the configuration's count.
    game->loadConfig();
    game->loadPictures();
    // A reset of every table clears the trip too, and the trip plans its next route at once.
    setRouteReplanner([] {
        if (theApp != nullptr && theApp->game) theApp->game->planRoute();
    });
    loadHighScores();

    surface->setDirtyTracking(true);
    setSoundEnabled(true);
    sound->resumeMusic();

    setSystemCursorVisible(false);
    surface->targetBackground();
    surface->clear(0, 0, 0);
    surface->targetFrame();
    surface->clear(0, 0, 0);
    surface->present();
    surface->setDirtyTracking(true);

    state = kTitleFadeIn;
    startTransition(nullptr, &titleBackground, 4.0f);
    firstMenuEntry = 1;

    setSystemCursorVisible(true);
    timer.setTargetRate(60);
}

// The engine is gone by now: the game and the fonts free only their own memory.
Application::~Application() {
    setRouteReplanner(nullptr);
    game.reset();
    if (theApp == this) theApp = nullptr;
}

void Application::loadResources(bool firstTime) {
    if (display != nullptr && display->bitsPerPixel != lastSoundDepth) startSound();
    if (firstTime) loadPictures();

    menus = std::make_unique<menu::MenuSystem>(menuFont.get(), "resources\\menu.txt");
    menus->setToggle("OPTIONS", "hints", theSettings.hintsEnabled != 0);
    menuButtons = &menus->buttonSheet;
    selectMenu("MAIN");
    buildPanels();
    menus->setSliderValue("OPTIONS", "Music", theSettings.musicVolume);
    menus->setSliderValue("OPTIONS", "Sfx", theSettings.effectsVolume);
    menus->setToggle("OPTIONS", "-1", theSettings.systemCursor == 0);
    menus->setToggle("OPTIONS", "screenChange", !theSettings.windowed);
    menus->setToggle("OPTIONS", "bitChange", theSettings.colourDepth == 32);
    // Covers Next and Reset while a name is typed.
    highScoreEntryImage.copyFrom(*menuButtons, 54, 296, 0, 96, 213, 53);

    sound->setVolumes(theSettings.effectsVolume * 0.01f, theSettings.musicVolume * 0.01f);
}

// The mix rate follows the display: 22050 Hz at 16 bits, 44100 Hz at 32.
void Application::startSound() {
    lastSoundDepth = display->bitsPerPixel;
    sound->setVolumes(1.0f, 1.0f);
    sound->shutdown();
    sound->init(lastSoundDepth == 16 ? 22050 : 44100);
    sound->loadList("resources\\sounds.txt");
    sound->resumeAll();
    sound->setVolumes(theSettings.effectsVolume * 0.01f, theSettings.musicVolume * 0.01f);
    playSound(kMusicPath, true);
    sound->setMusicOrder(modes::kOrderTitle);
    applyVolumes(modes::kOrderTitle);
    if (state == kPaused) {
        sound->pauseMusic();
        sound->pauseAll();
    }
}

void Application::loadPictures() {
    for (int i = 0; i < kModeButtonCount; ++i) loadHoverMask(kModeButtons[i].glowMask, hoverMasks[i], hoverShapes[i]);

    titleBackground = gfx::Sprite("resources\\gfx\\title.jpg", true);
    optionsImage = gfx::Sprite("resources\\gfx\\popup.jpg", "resources\\gfx\\popupa.gif", true);
    messageBoxImage = gfx::Sprite("resources\\gfx\\genbox.gif", true);
    highScoreEntryImage = gfx::Sprite("resources\\gfx\\highscores.jpg", "resources\\gfx\\highscoresa.gif", true);
    highScorePlainImage = gfx::Sprite("resources\\gfx\\highscores.jpg", "resources\\gfx\\highscoresa.gif", true);
    highScoreImage = &highScorePlainImage;
    handCursor = gfx::Sprite("resources\\gfx\\hand.jpg", "resources\\gfx\\handa.gif", true);
    grabCursor = gfx::Sprite("resources\\gfx\\grab.jpg", "resources\\gfx\\graba.gif", true);
    arrowCursor = gfx::Sprite("resources\\gfx\\cursor.jpg", "resources\\gfx\\cursora.gif", true);
    currentCursor = &arrowCursor;

    playfieldBackground = gfx::Sprite(screenWidth, screenHeight);
    playfieldBackground.fill(0xFF000000u);
    {
        const gfx::Sprite main("resources\\gfx\\main.jpg", true);
        const gfx::Sprite needles("resources\\gfx\\needlearea.gif", true);
        playfieldBackground.copyFrom(main, 0, 0, 0, 0, main.width, main.height);
        for (int x = kPlayfieldNeedleStart; x < screenWidth; ++x)
            playfieldBackground.copyFrom(needles, x, 0, 0, 0, needles.width, needles.height);
    }

    logo = gfx::Sprite("resources\\gfx\\registernow.jpg", "resources\\gfx\\registernow.gif", true);
    titleBackground.blendFrom(logo, 10, 470 - logo.height, 0, 0, logo.width, logo.height);
}

void Application::loadFonts() {
    menuFont = loadFont(surface, "resources\\gfx\\hsfont.jpg", "resources\\gfx\\hsfonta.gif",
                        &gfx::kHighScoreFontGlyphs[0][0], gfx::kHighScoreFontValues, 1.0f);
    generalFont = loadFont(surface, "resources\\gfx\\genfont.jpg", "resources\\gfx\\genfonta.gif",
                           &gfx::kGeneralFontGlyphs[0][0], gfx::kGeneralFontValues, -1.0f);
    whiteFont = loadFont(surface, "resources\\gfx\\genfontw.jpg", "resources\\gfx\\genfonta.gif",
                         &gfx::kGeneralFontGlyphs[0][0], gfx::kGeneralFontValues, -1.0f);
    digitFont = loadFont(surface, "resources\\gfx\\bfont.gif", "resources\\gfx\\bfonta.gif",
                         &gfx::kBigDigitGlyphs[0][0], gfx::kBigDigitValues, -1.0f);
}

void Application::buildPanels() {
    const int cx = screenWidth / 2, cy = screenHeight / 2;
    optionsPanel = Panel{};
    optionsPanel.centreOn(cx, cy, &optionsImage);
    messagePanel = Panel{};
    messagePanel.centreOn(cx, cy, &messageBoxImage);
    messagePanel.showYesNo = true;
    highScorePanel = Panel{};
    highScorePanel.centreOn(cx, cy, highScoreImage);
}

void Application::setDisplay(platform::Display* newDisplay) {
    surface->setDisplay(newDisplay);
    display = newDisplay;
}

// The menus are rebuilt from the script and the settings; what only the old ones knew comes
// across: the menu on screen (the tables keep their "Done" during a name entry) and the items a
// screen switched off.
void Application::reloadAfterModeChange() {
    storeOptionValues();
    const MenuScreen shown = menus != nullptr ? MenuScreen::of(*menus) : MenuScreen{};
    menus.reset();
    loadResources(false);
    shown.restoreInto(*menus);
}

void Application::clearHoverGlow() {
    for (float& glow : hoverGlowTimers) glow = 0.0f;
}

}  // namespace app

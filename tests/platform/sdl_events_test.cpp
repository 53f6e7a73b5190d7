/*
 * Checks how SDL events become window-style messages. translate runs a single event through
 * translateEvent with a fixed event context and drains the resulting MessageQueue into a vector.
 * Each test case compares that vector, in order, with the expected type, wParam and lParam of
 * every message. The file also checks the mapping from SDL keycodes to key codes and the desktop
 * depth derived from a pixel format.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/key_codes.h"
#include "platform/sdl/desktop_depth.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_keys.h"

using platform::MessageType;
using platform::WindowMessage;

namespace {

// The desktop figures set here are the ones a display event reports. With 16 bits per pixel and
// 800 x 600, DisplayChange carries 16 in wParam and packPoint(800, 600) in lParam.
std::vector<WindowMessage> translate(const SDL_Event& event, bool fullscreen = false) {
    platform::MessageQueue queue;
    platform::EventContext context;
    context.fullscreen = fullscreen;
    context.desktopBitsPerPixel = 16;
    context.desktopWidth = 800;
    context.desktopHeight = 600;
    platform::translateEvent(event, context, queue);
    std::vector<WindowMessage> out;
    WindowMessage m;
    while (queue.take(m)) out.push_back(m);
    return out;
}

SDL_Event windowEvent(uint8_t kind, int data1 = 0, int data2 = 0) {
    // Zero-initialising leaves every field not set here at zero, so, for example, repeat and
    // clicks are 0 unless a builder sets them.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

SDL_Event keyEvent(uint32_t type, SDL_Keycode key, uint16_t modifiers = KMOD_NONE, uint8_t repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.mod = modifiers;
    e.key.repeat = repeat;
    return e;
}

SDL_Event buttonEvent(uint32_t type, uint8_t button, int x, int y, uint8_t clicks = 1) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.clicks = clicks;
    return e;
}

SDL_Event motionEvent(int x, int y, uint32_t state) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = state;
    return e;
}

struct Expected {
    MessageType type;
    uint32_t wParam;
    uint32_t lParam;
};

// ASSERT_EQ returns from this helper when the counts differ, so the loop never indexes past the
// end of either vector.
void expectMessages(const std::vector<WindowMessage>& got, const std::vector<Expected>& expected, const char* what) {
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].type, expected[i].type) << what << " #" << i;
        EXPECT_EQ(got[i].wParam, expected[i].wParam) << what << " #" << i;
        EXPECT_EQ(got[i].lParam, expected[i].lParam) << what << " #" << i;
    }
}

TEST(SdlEvents, WindowEventsBecomeWindowMessages) {
    struct Case {
        const char* what;
        SDL_Event event;
        std::vector<Expected> expected;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event display{};
    display.type = SDL_DISPLAYEVENT;
    display.display.event = SDL_DISPLAYEVENT_CONNECTED;
    // Shown and restored both become a restored Size message, while maximised becomes a SysCommand
    // rather than a Size. A size change packs the new width and height into lParam. SDL_QUIT
    // closes the window just as the window's own close event does.
    const Case cases[] = {
        {"shown", windowEvent(SDL_WINDOWEVENT_SHOWN), {{MessageType::Size, platform::kSizeRestored, 0}}},
        {"restored", windowEvent(SDL_WINDOWEVENT_RESTORED), {{MessageType::Size, platform::kSizeRestored, 0}}},
        {"minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED), {{MessageType::Size, platform::kSizeMinimized, 0}}},
        {"hidden", windowEvent(SDL_WINDOWEVENT_HIDDEN), {{MessageType::Size, platform::kSizeMaxHide, 0}}},
        {"maximised",
         windowEvent(SDL_WINDOWEVENT_MAXIMIZED),
         {{MessageType::SysCommand, platform::kSysCommandMaximize, 0}}},
        {"exposed", windowEvent(SDL_WINDOWEVENT_EXPOSED), {{MessageType::Paint, 0, 0}}},
        {"moved",
         windowEvent(SDL_WINDOWEVENT_MOVED, 300, 200),
         {{MessageType::Move, 0, platform::packPoint(300, 200)}}},
        {"focus in", windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), {{MessageType::ActivateApp, 1, 0}}},
        {"focus out", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), {{MessageType::ActivateApp, 0, 0}}},
        {"pointer leaves", windowEvent(SDL_WINDOWEVENT_LEAVE), {{MessageType::CaptureChanged, 0, 0}}},
        {"close", windowEvent(SDL_WINDOWEVENT_CLOSE), {{MessageType::Close, 0, 0}}},
        {"resized",
         windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600),
         {{MessageType::Size, platform::kSizeRestored, platform::packPoint(800, 600)}}},
        {"quit signal", quit, {{MessageType::Close, 0, 0}}},
        {"display", display, {{MessageType::DisplayChange, 16, platform::packPoint(800, 600)}}},
    };
    for (const Case& c : cases) expectMessages(translate(c.event), c.expected, c.what);
}

TEST(SdlEvents, KeysGiveKeyMessagesAndControlKeysAlsoACharacter) {
    struct Case {
        const char* what;
        SDL_Event event;
        std::vector<Expected> expected;
    };
    // Letters map to their upper-case code and give no Char, because typed text arrives through
    // SDL_TEXTINPUT instead. Enter, keypad Enter, Escape, Backspace and Tab also queue a Char with
    // the same code. A key with no mapping queues nothing, and a key release carries no Alt flag.
    const Case cases[] = {
        {"shift down", keyEvent(SDL_KEYDOWN, SDLK_LSHIFT), {{MessageType::KeyDown, 16, 0}}},
        {"right ctrl up", keyEvent(SDL_KEYUP, SDLK_RCTRL), {{MessageType::KeyUp, 17, 0}}},
        {"left up", keyEvent(SDL_KEYUP, SDLK_LEFT), {{MessageType::KeyUp, 37, 0}}},
        {"down up", keyEvent(SDL_KEYUP, SDLK_DOWN), {{MessageType::KeyUp, 40, 0}}},
        {"F12 up", keyEvent(SDL_KEYUP, SDLK_F12), {{MessageType::KeyUp, 123, 0}}},
        {"F11 up", keyEvent(SDL_KEYUP, SDLK_F11), {{MessageType::KeyUp, 122, 0}}},
        {"letter down", keyEvent(SDL_KEYDOWN, SDLK_p), {{MessageType::KeyDown, 'P', 0}}},
        {"enter", keyEvent(SDL_KEYDOWN, SDLK_RETURN), {{MessageType::KeyDown, 13, 0}, {MessageType::Char, 13, 0}}},
        {"keypad enter",
         keyEvent(SDL_KEYDOWN, SDLK_KP_ENTER),
         {{MessageType::KeyDown, 13, 0}, {MessageType::Char, 13, 0}}},
        {"escape", keyEvent(SDL_KEYDOWN, SDLK_ESCAPE), {{MessageType::KeyDown, 27, 0}, {MessageType::Char, 27, 0}}},
        {"backspace", keyEvent(SDL_KEYDOWN, SDLK_BACKSPACE), {{MessageType::KeyDown, 8, 0}, {MessageType::Char, 8, 0}}},
        {"tab", keyEvent(SDL_KEYDOWN, SDLK_TAB), {{MessageType::KeyDown, 9, 0}, {MessageType::Char, 9, 0}}},
        {"escape up", keyEvent(SDL_KEYUP, SDLK_ESCAPE), {{MessageType::KeyUp, 27, 0}}},
        // Alt+Enter switches the display: flagged, typing no Enter, once however long it is held.
        {"alt+enter",
         keyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT),
         {{MessageType::KeyDown, 13, platform::kKeyAltHeld}}},
        {"right alt+keypad enter",
         keyEvent(SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_RALT),
         {{MessageType::KeyDown, 13, platform::kKeyAltHeld}}},
        {"alt+enter held", keyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT, 1), {}},
        {"alt+enter up", keyEvent(SDL_KEYUP, SDLK_RETURN, KMOD_LALT), {{MessageType::KeyUp, 13, 0}}},
        {"shift+enter",
         keyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LSHIFT),
         {{MessageType::KeyDown, 13, 0}, {MessageType::Char, 13, 0}}},
        {"unknown key", keyEvent(SDL_KEYDOWN, SDLK_VOLUMEUP), {}},
    };
    for (const Case& c : cases) expectMessages(translate(c.event), c.expected, c.what);
}

TEST(SdlEvents, TextInputGivesPrintableAsciiCharactersOnly) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Four printable ASCII characters are followed by the two UTF-8 bytes of 'é', and only the
    // first four come out as Char messages.
    std::strcpy(e.text.text, "a Z~\xC3\xA9");  // 'é' has no glyph
    expectMessages(translate(e),
                   {{MessageType::Char, 'a', 0},
                    {MessageType::Char, ' ', 0},
                    {MessageType::Char, 'Z', 0},
                    {MessageType::Char, '~', 0}},
                   "text");
}

TEST(SdlEvents, MouseEventsCarryPositionAndLeftButtonFlag) {
    struct Case {
        const char* what;
        SDL_Event event;
        bool fullscreen;
        std::vector<Expected> expected;
    };
    // When windowed, positions outside the window pass through unchanged. In fullscreen they are
    // clamped: -30 becomes 0 and 700 becomes 479. The click count does not change the message. A
    // right press and any middle-button event queue nothing, while a right release does.
    const Case cases[] = {
        {"move", motionEvent(10, 20, 0), false, {{MessageType::MouseMove, 0, platform::packPoint(10, 20)}}},
        {"drag",
         motionEvent(10, 20, SDL_BUTTON_LMASK),
         false,
         {{MessageType::MouseMove, platform::kMouseLeftButton, platform::packPoint(10, 20)}}},
        {"drag outside the window",
         motionEvent(-5, 500, SDL_BUTTON_LMASK),
         false,
         {{MessageType::MouseMove, platform::kMouseLeftButton, platform::packPoint(-5, 500)}}},
        {"over the fullscreen bars",
         motionEvent(-30, 700, 0),
         true,
         {{MessageType::MouseMove, 0, platform::packPoint(0, 479)}}},
        {"left down",
         buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 2),
         false,
         {{MessageType::LeftButtonDown, platform::kMouseLeftButton, platform::packPoint(1, 2)}}},
        {"second press of a quick series",
         buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 2, 2),
         false,
         {{MessageType::LeftButtonDown, platform::kMouseLeftButton, platform::packPoint(1, 2)}}},
        {"fourth press of a quick series",
         buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 2, 4),
         false,
         {{MessageType::LeftButtonDown, platform::kMouseLeftButton, platform::packPoint(1, 2)}}},
        {"left up",
         buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 3, 4),
         false,
         {{MessageType::LeftButtonUp, 0, platform::packPoint(3, 4)}}},
        {"right down", buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 3, 4), false, {}},
        {"right up",
         buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 3, 4),
         false,
         {{MessageType::RightButtonUp, 0, platform::packPoint(3, 4)}}},
        {"middle up", buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 3, 4), false, {}},
    };
    // The fullscreen flag is the only part of the context that varies between cases.
    for (const Case& c : cases) expectMessages(translate(c.event, c.fullscreen), c.expected, c.what);
}

TEST(SdlKeys, LettersDigitsAndFunctionKeysMapToTheirCodes) {
    // Letters give upper-case ASCII codes, digits and the space give their ASCII codes, and the
    // function keys start at 112 for F1.
    EXPECT_EQ(platform::keyCodeFor(SDLK_a), 65u);
    EXPECT_EQ(platform::keyCodeFor(SDLK_z), 90u);
    EXPECT_EQ(platform::keyCodeFor(SDLK_0), 48u);
    EXPECT_EQ(platform::keyCodeFor(SDLK_F1), 112u);
    EXPECT_EQ(platform::keyCodeFor(SDLK_F12), platform::key::kF12);
    EXPECT_EQ(platform::keyCodeFor(SDLK_SPACE), 32u);
}

// Depth is whole bytes per pixel times eight. RGB888 therefore counts 32 and RGB555 counts 16, and
// an unknown format falls back on 32.
TEST(DesktopDepth, CountsWholeBytesPerPixel) {
    struct Case {
        uint32_t format;
        int depth;
    };
    const Case cases[] = {
        {SDL_PIXELFORMAT_RGB888, 32},  {SDL_PIXELFORMAT_ARGB8888, 32}, {SDL_PIXELFORMAT_RGB24, 24},
        {SDL_PIXELFORMAT_RGB565, 16},  {SDL_PIXELFORMAT_RGB555, 16},   {SDL_PIXELFORMAT_INDEX8, 8},
        {SDL_PIXELFORMAT_UNKNOWN, 32},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::desktopDepthOf(c.format), c.depth) << SDL_GetPixelFormatName(c.format);
}

}  // namespace

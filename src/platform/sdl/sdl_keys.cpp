/*
 * Maps SDL key codes onto the game's own key codes and tells which of those keys also type a
 * character when pressed. Letters, digits and F1 to F12 map by their offset from the first key of
 * their run; the rest map one by one, with the left and right modifier keys sharing a single code.
 */
#include "platform/sdl/sdl_keys.h"

#include "platform/key_codes.h"

namespace platform {

uint32_t keyCodeFor(SDL_Keycode k) {
    // SDL's letter codes run without gaps, so SDLK_c, two past SDLK_a, gives kLetterA + 2; digits
    // and function keys work the same way.
    if (k >= SDLK_a && k <= SDLK_z) return key::kLetterA + static_cast<uint32_t>(k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return key::kDigit0 + static_cast<uint32_t>(k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return key::kF1 + static_cast<uint32_t>(k - SDLK_F1);
    switch (k) {
    case SDLK_BACKSPACE: return key::kBackspace;
    case SDLK_TAB: return key::kTab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return key::kEnter;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return key::kShift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return key::kControl;
    case SDLK_LALT:
    case SDLK_RALT: return key::kAlt;
    case SDLK_PAUSE: return key::kPause;
    case SDLK_ESCAPE: return key::kEscape;
    case SDLK_SPACE: return key::kSpace;
    case SDLK_PAGEUP: return key::kPageUp;
    case SDLK_PAGEDOWN: return key::kPageDown;
    case SDLK_END: return key::kEnd;
    case SDLK_HOME: return key::kHome;
    case SDLK_LEFT: return key::kLeft;
    case SDLK_UP: return key::kUp;
    case SDLK_RIGHT: return key::kRight;
    case SDLK_DOWN: return key::kDown;
    case SDLK_INSERT: return key::kInsert;
    case SDLK_DELETE: return key::kDelete;
    // The only keypad key mapped is Enter, so every other keypad key lands here.
    default: return 0;
    }
}

// The argument is a game code from keyCodeFor, not an SDL code, and only these four codes count.
bool keyTypesCharacter(uint32_t code) {
    return code == key::kBackspace || code == key::kTab || code == key::kEnter || code == key::kEscape;
}

}  // namespace platform

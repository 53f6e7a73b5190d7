#pragma once

#include <cstdint>

#include <SDL.h>

namespace platform {

// The key code a key message carries for an SDL key, 0 for keys the game has no code for.
uint32_t keyCodeFor(SDL_Keycode key);

// Keys whose press also types a character (the others type through text input).
bool keyTypesCharacter(uint32_t keyCode);

}  // namespace platform

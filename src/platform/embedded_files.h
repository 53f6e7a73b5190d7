#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

// One data file built into the program. The name is the game's relative path in upper case
// with backslashes ("RESOURCES\GFX\TILES.JPG").
struct EmbeddedFile {
    const char* name;
    const uint8_t* data;
    size_t size;
};

// The block of that name, letter case ignored; nullptr when there is none. No other mapping:
// "resources/gfx/tiles.jpg" (forward slashes) is not "resources\gfx\tiles.jpg".
const EmbeddedFile* findEmbeddedFile(const char* name);

// The block of that name for a reader that cannot do without it: a missing, unusable or too
// large block (positions are 32-bit) is reported through reportFatal and gives nullptr.
const EmbeddedFile* requireEmbeddedFile(const char* name);

// Every file built into the program, sorted by name.
std::span<const EmbeddedFile> builtInFiles();

// Tests and fuzzers lend blocks of their own under a name (copied); they are found before the
// built-in ones. The bytes must outlive the registration.
void addEmbeddedFile(const char* name, const uint8_t* data, size_t size);
void removeEmbeddedFile(const char* name);

}  // namespace platform

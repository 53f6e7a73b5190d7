#pragma once

// The tokens of a menu script as the parser needs them: words, quoted fields, numbers,
// regions, rectangles, pictures and names with their length limit. After the first error the
// reader is spent: it reports nothing more and every read gives an empty token.

#include <cstdint>
#include <string_view>

#include "gfx/resource_stream.h"
#include "gfx/sprite.h"
#include "menu/menu_tables.h"

namespace menu {

bool equalsNoCase(std::string_view a, std::string_view b);

// The C library's atoi rules (leading blanks, a sign, digits up to the first other character,
// no digits giving 0), without its undefined overflow: the result saturates.
int64_t scriptNumber(std::string_view text);

class ScriptReader {
public:
    static constexpr uint32_t kTokenSize = 255;

    explicit ScriptReader(gfx::ResourceStream& stream) : stream_(stream) {}

    // A whitespace-delimited word; empty at the end of the text.
    std::string_view word();
    // A quoted field; empty at the end of the text.
    std::string_view quoted();

    // A quoted name or label of at most kMaxNameLength characters.
    void name(char (&dst)[kNameSize]);
    // A word used as a name (menu names), with the same limit.
    bool fitsName(std::string_view text);
    int32_t number();
    SheetRegion region();
    EdgeBox box();
    // A colour file and an alpha file; an alpha of "-1" means colour only. An optional picture
    // whose colour file is "-1" is none.
    gfx::Sprite picture(bool required);

    // Reports the first error and stops the reader.
    [[gnu::format(printf, 2, 3)]] void fail(const char* format, ...);
    bool failed() const { return failed_; }

private:
    gfx::ResourceStream& stream_;
    char token_[kTokenSize + 1] = {};
    bool failed_ = false;
};

}  // namespace menu

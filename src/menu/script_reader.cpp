/*
 * Turns the menu script's stream into typed values. word and quoted pull raw tokens into the one
 * buffer token_, and number, region, box, name and picture are built on quoted. The first fail
 * latches failed_; after that, reads return an empty token without touching the stream, so numbers
 * come out 0 and callers check failed() once after a run of reads. A returned string_view points
 * into token_ and is overwritten by the next read.
 */
#include "menu/script_reader.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/fatal.h"

namespace menu {

namespace {

// "-1" where a picture or region is expected; compared without regard to case like every
// keyword, though it has no letters.
bool isNone(std::string_view token) { return equalsNoCase(token, "-1"); }

// The six space characters of the C locale, tested without calling std::isspace on a char that may
// be negative.
bool isCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

bool equalsNoCase(std::string_view a, std::string_view b) {
    // Only ASCII A-Z are folded; every other byte must match exactly.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

int64_t scriptNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isCSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Far beyond any accepted number, yet far from overflowing 64 bits.
    constexpr int64_t kCeiling = int64_t(1) << 40;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(kCeiling, value * 10 + (text[i] - '0'));
    return negative ? -value : value;
}

std::string_view ScriptReader::word() {
    // Cleared first, so a failed reader, or a read that finds nothing, yields an empty token.
    token_[0] = '\0';
    if (!failed_) stream_.readWord(token_, sizeof token_);
    return token_;
}

std::string_view ScriptReader::quoted() {
    token_[0] = '\0';
    if (!failed_) stream_.readQuoted(token_, sizeof token_);
    return token_;
}

bool ScriptReader::fitsName(std::string_view text) {
    // A text of exactly kMaxNameLength characters is accepted.
    if (text.size() <= size_t(kMaxNameLength)) return true;
    fail("Menu script error: the name \"%.*s...\" is longer than %d characters (names and labels are at most %d)",
         kMaxNameLength, text.data(), kMaxNameLength, kMaxNameLength);
    return false;
}

void ScriptReader::name(char (&dst)[kNameSize]) {
    const std::string_view text = quoted();
    // A name that is too long leaves dst as it was.
    if (!fitsName(text)) return;
    std::memcpy(dst, text.data(), text.size());
    dst[text.size()] = '\0';
}

int32_t ScriptReader::number() {
    const std::string_view text = quoted();
    const int64_t value = scriptNumber(text);
    if (value < -kMaxScriptNumber || value > kMaxScriptNumber) {
        // token_ still holds the text that was read, so the message shows it as written.
        fail("Menu script error: the number \"%s\" is outside %d..%d", token_, -kMaxScriptNumber, kMaxScriptNumber);
        return 0;
    }
    return int32_t(value);
}

SheetRegion ScriptReader::region() {
    SheetRegion r;
    r.x = number();
    r.y = number();
    r.width = number();
    r.height = number();
    return r;
}

EdgeBox ScriptReader::box() {
    EdgeBox b;
    b.x0 = number();
    b.y0 = number();
    b.x1 = number();
    b.y1 = number();
    return b;
}

gfx::Sprite ScriptReader::picture(bool required) {
    char colour[kTokenSize + 1];
    char alpha[kTokenSize + 1];
    std::string_view text = quoted();
    // Each field is copied out before the next quoted call overwrites token_; size() + 1 brings
    // the terminator along, and the buffers match token_'s size.
    std::memcpy(colour, text.data(), text.size() + 1);
    text = quoted();
    std::memcpy(alpha, text.data(), text.size() + 1);
    // The failure check comes after both fields are read, so the stream always advances by two
    // fields.
    if (failed_) return {};
    // A required picture is loaded even when its colour file is "-1".
    if (!required && isNone(colour)) return {};
    if (isNone(alpha)) return gfx::Sprite(colour, true);
    return gfx::Sprite(colour, alpha, true);
}

void ScriptReader::fail(const char* format, ...) {
    // Only the first error is reported. vsnprintf cuts the text to 511 characters, and it is
    // passed through "%s" so it is never read as a format.
    if (failed_) return;
    failed_ = true;
    char message[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    platform::reportFatal("%s", message);
}

}  // namespace menu

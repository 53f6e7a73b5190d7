/*
 * Prepares text for a message box in three passes run by messageBoxText: undrawable bytes and
 * characters become '?', long words holding a '/' lose their middle, and lines are broken to a
 * column count. Widths are counted in characters, found as the bytes that are not UTF-8
 * continuation bytes, which is why the first pass must run before the other two. A separate check
 * tells whether the environment's locale writes UTF-8.
 */
#include "platform/message_text.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {
namespace {

bool continuation(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

// The length of the valid UTF-8 sequence at `at`, 0 when there is none.
size_t sequenceLength(std::string_view text, size_t at, uint32_t& point) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    // Leads 0xC0 and 0xC1 could only start overlong two-byte forms and 0xF5 and above only points
    // past U+10FFFF, so they are rejected here.
    if (lead < 0x80) length = 1, point = lead;
    else if (lead >= 0xC2 && lead <= 0xDF) length = 2, point = lead & 0x1Fu;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, point = lead & 0x0Fu;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, point = lead & 0x07u;
    else return 0;
    // A sequence running past the end of the text is not valid.
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[at + i]);
        if (!continuation(byte)) return 0;
        point = (point << 6) | (byte & 0x3Fu);
    }
    // E0 80 80 decodes to 0, which fits one byte, so it is overlong and rejected.
    const bool overlong = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
    // Surrogates and points above U+10FFFF, such as F4 90 80 80 giving 0x110000, are not
    // characters.
    if (overlong || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) return 0;
    return length;
}

// C0 and C1 controls and DEL.
bool control(uint32_t point) { return point < 0x20 || (point >= 0x7F && point < 0xA0); }

// Where each character of valid UTF-8 begins, and the end.
std::vector<size_t> characterStarts(std::string_view text) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i)
        if (!continuation(static_cast<unsigned char>(text[i]))) starts.push_back(i);
    // The closing entry makes starts[count] the end of the text, so any character range has an end
    // offset.
    starts.push_back(text.size());
    return starts;
}

void wrapLine(std::string_view line, size_t columns, std::string& out) {
    const std::vector<size_t> starts = characterStarts(line);
    const size_t count = starts.size() - 1;
    size_t first = 0;  // the character the current line begins with
    while (count - first > columns) {
        // The last space or slash that lets the line end within the width.
        size_t cut = 0;
        // The character at first + columns is the one just past the width: a space there ends a
        // line of exactly columns characters, and a space at first itself is never taken, which
        // would give an empty line.
        for (size_t i = first + columns; i > first; --i) {
            const char c = line[starts[i]];
            if (c == ' ' || c == '/') {
                // A line is cut after a slash, which keeps it, and before a space, which the next
                // line then skips. With 10 columns, a slash at first + 4 gives a 5-character line
                // ending in '/'.
                cut = i - first + (c == '/' ? 1 : 0);
                break;
            }
        }
        // A slash at first + columns would make the line one too long, and no break found leaves
        // cut at 0: both fall back to a hard cut at the width.
        if (cut == 0 || cut > columns) cut = columns;
        out.append(line.substr(starts[first], starts[first + cut] - starts[first]));
        out += '\n';
        first += cut;
        // Only one space is dropped; further spaces start the next line.
        if (first < count && line[starts[first]] == ' ') ++first;
    }
    out.append(line.substr(starts[first]));
}

}  // namespace

std::string wrapMessageText(std::string_view text, size_t columns) {
    // With 0 columns the cut would be 0 and wrapping would never advance.
    if (columns == 0) columns = 1;
    std::string out;
    // Empty text gives an empty result, and a trailing line break is kept: "a\n" gives "a\n".
    while (!text.empty()) {
        const size_t newline = text.find('\n');
        wrapLine(text.substr(0, newline), columns, out);
        if (newline == std::string_view::npos) break;
        out += '\n';
        text.remove_prefix(newline + 1);
    }
    return out;
}

std::string shortenLongPaths(std::string_view text, size_t longest) {
    constexpr std::string_view kLeftOut = "...";
    // At least five characters, so something of the path is left around "...": 5 gives a head of 0
    // and a tail of 2.
    if (longest <= kLeftOut.size() + 2) longest = kLeftOut.size() + 2;
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find_first_of(" \n", at), text.size());
        const std::string_view word = text.substr(at, end - at);
        const std::vector<size_t> starts = characterStarts(word);
        const size_t count = starts.size() - 1;
        if (count > longest && word.find('/') != std::string_view::npos) {
            // The head gets a third of what is left and the tail the rest: at 120, 39 characters,
            // "...", then 78.
            const size_t head = (longest - kLeftOut.size()) / 3;
            const size_t tail = longest - kLeftOut.size() - head;
            out.append(word.substr(0, starts[head]));
            out.append(kLeftOut);
            out.append(word.substr(starts[count - tail]));
        } else {
            out.append(word);
        }
        // The separator, a space or a line break, is copied as it was, so runs of spaces stay.
        if (end < text.size()) out += text[end];
        at = end + 1;
    }
    return out;
}

std::string showableText(std::string_view text, bool unicode) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        uint32_t point = 0;
        const size_t length = sequenceLength(text, at, point);
        if (length == 0) {
            // Each byte that starts no valid sequence becomes its own '?', and the bytes after a
            // broken lead fail the same way in turn.
            out += '?';
            ++at;
            continue;
        }
        // The line break is the only control character kept; a tab becomes '?'.
        const bool shown = point == '\n' || (!control(point) && (unicode || point < 0x80));
        if (shown) out.append(text.substr(at, length));
        else out += '?';
        at += length;
    }
    return out;
}

std::string messageBoxText(std::string_view text, size_t columns, bool unicode) {
    // Filtering runs first so shortening and wrapping count the characters actually shown, and
    // wrapping runs last so the shortened paths are what gets broken.
    return wrapMessageText(shortenLongPaths(showableText(text, unicode), kLongestShownPath), columns);
}

bool environmentLocaleIsUtf8() {
    // The empty name reads the locale from the environment, whatever setlocale this process
    // called.
    const locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr)) return false;
    const char* codeset = nl_langinfo_l(CODESET, user);
    // Only these two spellings of the codeset count as UTF-8.
    const bool utf8 = codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
    freelocale(user);
    return utf8;
}

}  // namespace platform

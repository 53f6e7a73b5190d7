/*
 * Turns the program's arguments into an action and an exit status before any window exists.
 * parseCommandLine stops at the first argument that decides something, and answerCommandLine then
 * prints the help, the version, a replay check's result or a refusal. A refused argument goes
 * through shownArgument, which uses utf8Length to keep readable UTF-8 and escape everything else.
 * finishOutput turns a failed write to out into status 1.
 */
#include "app/command_line.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "app/replay_check.h"
#include "app/version.h"

namespace app {

namespace {

constexpr const char* kProgram = "super-shake-stack";

constexpr const char* kUsage =
    "Usage: super-shake-stack [OPTION]\n"
    "Super Shake Stack, a block-placing puzzle game. Started without options, it opens its window.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "      --verify-replay FILE\n"
    "                 play a recorded game without a window and check that it reaches its\n"
    "                 recorded end (exit 0; 1 when it differs; 2 when the file cannot be read)\n"
    "\n"
    "The manual page super-shake-stack(6) lists the keys, the files the game keeps and the\n"
    "environment variables it reads.\n";

// A full disk or a closed pipe must not pass for a shown help.
int finishOutput(std::FILE* out, std::FILE* err) {
    // A buffered write may only fail at the flush, and ferror also catches an earlier fputs or
    // fprintf that failed.
    if (std::fflush(out) == 0 && std::ferror(out) == 0) return 0;
    std::fprintf(err, "%s: cannot write the output: %s\n", kProgram, std::strerror(errno));
    return 1;
}

// The length of the UTF-8 sequence starting at `at`, 0 when it is not a whole, valid one.
size_t utf8Length(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    uint32_t point = 0;
    // Leads 0xC0 and 0xC1 could only start an overlong two-byte form, and leads above 0xF4 a point
    // beyond U+10FFFF, so neither is accepted.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, point = lead & 0x1Fu;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, point = lead & 0x0Fu;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, point = lead & 0x07u;
    else return 0;
    // A sequence cut short by the end of the argument is not whole.
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0u) != 0x80u) return 0;
        // For C3 A9 the lead gives 0x03 and the next byte 0x29, so point is (0x03 << 6) | 0x29 =
        // 0xE9, which passes; C2 9B gives 0x9B and is refused below.
        point = (point << 6) | (byte(at + i) & 0x3Fu);
    }
    const bool overlong = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    // U+0080 to U+009F are control characters too: a terminal takes U+009B as an escape.
    if (overlong || surrogate || point > 0x10FFFF || point < 0xA0) return 0;
    return length;
}

}  // namespace

std::string shownArgument(std::string_view argument) {
    std::string shown;
    for (size_t i = 0; i < argument.size();) {
        const unsigned char c = static_cast<unsigned char>(argument[i]);
        if (c >= 0x20 && c < 0x7F) {
            if (c == '\\') shown += '\\';
            shown += static_cast<char>(c);
            ++i;
        } else if (const size_t length = c >= 0x80 ? utf8Length(argument, i) : 0; length > 0) {
            shown.append(argument.substr(i, length));
            i += length;
        } else {
            // Four characters of \xHH plus the terminator, so ESC (0x1B) becomes \x1B.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            shown += escaped;
            ++i;
        }
    }
    return shown;
}

CommandLine parseCommandLine(int argc, const char* const* argv) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        // A null entry reads as empty and is then refused as an empty argument.
        const std::string_view arg = argv[i] != nullptr ? argv[i] : "";
        if (!optionsEnded) {
            if (arg == "--help" || arg == "-h") return {CommandLineAction::ShowHelp, {}, {}, false};
            if (arg == "--version") return {CommandLineAction::ShowVersion, {}, {}, false};
            if (arg == "--verify-replay") {
                if (i + 1 >= argc || argv[i + 1] == nullptr)
                    return {CommandLineAction::Refuse, std::string(arg), {}, true};
                // The next argument is the file whatever it looks like, so a value starting with a
                // dash is still taken as a file name.
                return {CommandLineAction::VerifyReplay, {}, argv[i + 1], false};
            }
            // After -- nothing is read as an option, and since the game takes no arguments the
            // next one is refused as unexpected.
            if (arg == "--") {
                optionsEnded = true;
                continue;
            }
        }
        // Anything else, an option or not, is a mistake worth telling: the game takes no files.
        return {CommandLineAction::Refuse, std::string(arg), {}, false};
    }
    return {};
}

int answerCommandLine(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
    const CommandLine line = parseCommandLine(argc, argv);
    switch (line.action) {
    case CommandLineAction::StartGame: return kStartGame;
    case CommandLineAction::ShowHelp: std::fputs(kUsage, out); return finishOutput(out, err);
    case CommandLineAction::ShowVersion:
        std::fprintf(out, "Super Shake Stack %s\n", kVersionText);
        return finishOutput(out, err);
    case CommandLineAction::VerifyReplay: return verifyReplay(line.replay.c_str(), out, err);
    case CommandLineAction::Refuse: break;
    }
    // A lone dash counts as an argument, not an option.
    const bool option = line.refused.size() > 1 && line.refused[0] == '-';
    if (line.valueMissing)
        std::fprintf(err, "%s: option '%s' needs a FILE\n", kProgram, shownArgument(line.refused).c_str());
    else
        std::fprintf(err, "%s: %s '%s'\n", kProgram, option ? "unrecognised option" : "unexpected argument",
                     shownArgument(line.refused).c_str());
    std::fputs(kUsage, err);
    return 2;
}

}  // namespace app

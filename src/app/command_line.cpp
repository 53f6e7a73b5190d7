#include "app/command_line.h"

#include <cerrno>
#include <cstring>
#include <string_view>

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
    "\n"
    "The manual page super-shake-stack(6) lists the keys, the files the game keeps and the\n"
    "environment variables it reads.\n";

// A full disk or a closed pipe must not pass for a shown help.
int finishOutput(std::FILE* out, std::FILE* err) {
    if (std::fflush(out) == 0 && std::ferror(out) == 0) return 0;
    std::fprintf(err, "%s: cannot write the output: %s\n", kProgram, std::strerror(errno));
    return 1;
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i] != nullptr ? argv[i] : "";
        if (!optionsEnded) {
            if (arg == "--help" || arg == "-h") return {CommandLineAction::ShowHelp, {}};
            if (arg == "--version") return {CommandLineAction::ShowVersion, {}};
            if (arg == "--") {
                optionsEnded = true;
                continue;
            }
        }
        // Anything else, an option or not, is a mistake worth telling: the game takes no files.
        return {CommandLineAction::Refuse, std::string(arg)};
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
    case CommandLineAction::Refuse: break;
    }
    const bool option = line.refused.size() > 1 && line.refused[0] == '-';
    std::fprintf(err, "%s: %s '%s'\n", kProgram, option ? "unrecognised option" : "unexpected argument",
                 line.refused.c_str());
    std::fputs(kUsage, err);
    return 2;
}

}  // namespace app

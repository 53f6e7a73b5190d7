#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace app {

// What the arguments ask for. The game itself takes none: started without any, it opens its
// window; the rest is what a player expects of any program on the command line.
enum class CommandLineAction { StartGame, ShowHelp, ShowVersion, VerifyReplay, Refuse };

struct CommandLine {
    CommandLineAction action = CommandLineAction::StartGame;
    std::string refused;        // the argument that was not understood
    std::string replay;         // the file --verify-replay plays
    bool valueMissing = false;  // `refused` is an option given without its value
};

// Reads the arguments in order; the first that decides anything wins.
CommandLine parseCommandLine(int argc, const char* const* argv);

// An argument as it may be written to a terminal: control bytes (escape sequences among them) and
// bytes that are no valid UTF-8 become \xHH, a backslash becomes two; readable text, in any
// script, stays as it is.
std::string shownArgument(std::string_view argument);

inline constexpr int kStartGame = -1;

// Runs before anything else, so that help, the version or a mistake never opens the window or
// touches a stored file. Usage goes to `out` for --help and to `err` with a refusal. Returns the
// exit status (0; 2 for a refused argument; 1 when `out` cannot be written; for --verify-replay
// that of verifyReplay) or kStartGame.
int answerCommandLine(int argc, const char* const* argv, std::FILE* out, std::FILE* err);

}  // namespace app

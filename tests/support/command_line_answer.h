#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"

// What the program would print and return for a command line, without starting it.
struct CommandLineAnswer {
    int status = 0;
    std::string out, err;
};

// Everything written to a temporary file; closes it.
inline std::string contentOf(std::FILE* file) {
    std::string text;
    std::rewind(file);
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

// `args` come after the program's name.
inline CommandLineAnswer answerFor(std::vector<const char*> args) {
    args.insert(args.begin(), "super-shake-stack");
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    CommandLineAnswer answer;
    answer.status = app::answerCommandLine(static_cast<int>(args.size()), args.data(), out, err);
    answer.out = contentOf(out);
    answer.err = contentOf(err);
    return answer;
}

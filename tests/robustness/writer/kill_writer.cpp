// The writing half of the kill test: replaces each target file, over and over, with one of its two
// versions in turn through the game's atomic file write, until it is killed.
// usage: kill_writer TARGET VERSION0 VERSION1 [TARGET VERSION0 VERSION1 ...]
// Writes one byte to standard output once it has read the versions and is about to write.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/atomic_file.h"

namespace {

struct Target {
    std::string path;
    std::vector<uint8_t> versions[2];
};

std::vector<uint8_t> readAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || (argc - 1) % 3 != 0) {
        std::fprintf(stderr, "usage: %s TARGET VERSION0 VERSION1...\n", argv[0]);
        return 2;
    }
    std::vector<Target> targets;
    for (int i = 1; i + 2 < argc; i += 3) targets.push_back({argv[i], {readAll(argv[i + 1]), readAll(argv[i + 2])}});
    const char ready = 1;
    if (::write(STDOUT_FILENO, &ready, 1) != 1) return 2;
    // Should nobody kill it, it stops on its own.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int round = 1; std::chrono::steady_clock::now() < end; ++round) {
        for (const Target& target : targets) {
            const std::vector<uint8_t>& bytes = target.versions[round % 2];
            int error = 0;
            if (!platform::writeFileAtomically(target.path, bytes.data(), bytes.size(), error)) {
                std::fprintf(stderr, "kill_writer: cannot write %s (error %d)\n", target.path.c_str(), error);
                return 1;
            }
        }
    }
    return 3;
}

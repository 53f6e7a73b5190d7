// Arbitrary text through both token readers, from a built-in block and from a disk file. The
// first byte picks the buffer size and which reader runs at each step.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/resource_stream.h"
#include "platform/embedded_files.h"

using gfx::ResourceStream;

namespace {

// Every token both readers give, in order; each call that gives one must consume text.
std::vector<std::string> readAll(ResourceStream& stream, uint8_t choice, uint32_t maxLen, size_t textSize) {
    std::vector<std::string> tokens;
    std::vector<char> buffer(maxLen);  // exactly maxLen bytes: a longer write is caught
    for (size_t step = 0;; ++step) {
        const bool quoted = (choice >> (step % 8)) & 1;
        const bool got = quoted ? stream.readQuoted(buffer.data(), maxLen) : stream.readWord(buffer.data(), maxLen);
        if (!got) break;
        const size_t length = std::strlen(buffer.data());
        if (length >= maxLen || step > textSize) std::abort();
        tokens.emplace_back(buffer.data(), length);
    }
    return tokens;
}

std::string scratchPath() { return "/tmp/fuzz_tokens_" + std::to_string(getpid()) + ".txt"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t choice = data[0];
    const uint32_t maxLen = 2 + data[1] % 40;
    const uint8_t* text = data + 2;
    const size_t textSize = size - 2;

    platform::addEmbeddedFile("FUZZ\\TOKENS.TXT", text, textSize);
    ResourceStream block(true);
    std::vector<std::string> fromBlock;
    if (block.open("fuzz\\tokens.txt", "r", true)) fromBlock = readAll(block, choice, maxLen, textSize);
    platform::removeEmbeddedFile("FUZZ\\TOKENS.TXT");

    const std::string path = scratchPath();
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text, 1, textSize, out);
        std::fclose(out);
        ResourceStream file(false);
        if (file.open(path.c_str(), "rb", false)) {
            const std::vector<std::string> fromFile = readAll(file, choice, maxLen, textSize);
            // Without NUL bytes (which end a block's text but not a file's) both modes agree.
            if (std::memchr(text, 0, textSize) == nullptr && fromFile != fromBlock) std::abort();
        }
        std::remove(path.c_str());
    }
    return 0;
}

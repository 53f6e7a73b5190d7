#pragma once
// Reads a shipped data file straight from the source tree, so these checks do not depend on
// how the build embeds resources.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::vector<std::uint8_t> readSourceFile(const std::string& relativePath) {
    std::ifstream in(std::string(SSS_SOURCE_DIR) + "/" + relativePath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

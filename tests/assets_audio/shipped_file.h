#pragma once
// The shipped sound files are read from the source tree, so these checks do not depend on
// how the build embeds resources.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::string shippedPath(const std::string& relative) { return std::string(SSS_SOURCE_DIR) + "/" + relative; }

inline std::vector<char> readShipped(const std::string& relative) {
    std::ifstream in(shippedPath(relative), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

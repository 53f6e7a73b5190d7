#pragma once

// Test helpers for the data-file readers: bytes lent to the built-in file table for one test,
// fixture files from tests/data, and a catcher for fatal reports.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/embedded_files.h"
#include "platform/fatal.h"

inline std::vector<uint8_t> readTestData(const std::string& relative) {
    std::ifstream in(std::string(SSS_SOURCE_DIR) + "/tests/data/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A scratch path of this test process alone: ctest runs test processes side by side.
inline std::string scratchPath(const std::string& stem) {
    return ::testing::TempDir() + stem + "_" + std::to_string(::getpid());
}

inline std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// Lends `bytes` under `name` as if it were built into the program, until destroyed.
class LentFile {
public:
    LentFile(std::string name, std::vector<uint8_t> bytes) : name_(std::move(name)), bytes_(std::move(bytes)) {
        platform::addEmbeddedFile(name_.c_str(), bytes_.data(), bytes_.size());
    }
    ~LentFile() { platform::removeEmbeddedFile(name_.c_str()); }
    LentFile(const LentFile&) = delete;
    LentFile& operator=(const LentFile&) = delete;

    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::string name_;
    std::vector<uint8_t> bytes_;
};

// Records what reportFatal said while alive (and keeps the program running).
class FatalCatcher {
public:
    FatalCatcher() {
        messages().clear();
        platform::setFatalHandler([](const char* message) { messages().push_back(message); });
    }
    ~FatalCatcher() { platform::setFatalHandler(nullptr); }
    FatalCatcher(const FatalCatcher&) = delete;
    FatalCatcher& operator=(const FatalCatcher&) = delete;

    static std::vector<std::string>& messages() {
        static std::vector<std::string> said;
        return said;
    }
};

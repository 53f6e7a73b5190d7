#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/rect.h"
#include "platform/video_backend.h"

using platform::EdgeRect;
using platform::Rect;

// A video output in memory for Surface tests and benchmarks: a back buffer with a padded
// pitch (so row arithmetic must use the pitch), optional 5-5-5 masks at 16 bits, a lock that
// can be made to fail, and a record of the rectangles each present announced.
class MemoryVideoBackend final : public platform::VideoBackend {
public:
    static constexpr int kPadBytes = 24;

    bool open(bool, int width, int height, int bitsPerPixel) override {
        width_ = width;
        height_ = height;
        bitsPerPixel_ = bitsPerPixel == 16 ? 16 : 32;
        pitch_ = width * (bitsPerPixel_ / 8) + kPadBytes;
        buffer_.assign(std::size_t(pitch_) * std::size_t(height), 0xEE);
        open_ = true;
        return true;
    }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }

    int bitsPerPixel() const override { return bitsPerPixel_; }
    uint32_t redMask() const override { return bitsPerPixel_ == 32 ? 0xFF0000 : use555 ? 0x7C00 : 0xF800; }
    uint32_t greenMask() const override { return bitsPerPixel_ == 32 ? 0xFF00 : use555 ? 0x03E0 : 0x07E0; }
    uint32_t blueMask() const override { return bitsPerPixel_ == 32 ? 0xFF : 0x1F; }

    uint8_t* lock(int& pitch) override {
        if (failLock) return nullptr;
        pitch = pitch_;
        ++locks;
        return buffer_.data();
    }
    void unlock() override { ++unlocks; }
    int present(const Rect* changed, int count) override {
        presents.emplace_back(changed, changed + count);
        return platform::kDisplayOk;
    }
    EdgeRect screenRect() const override { return EdgeRect{0, 0, width_, height_}; }

    uint32_t pixel32(int x, int y) const {
        uint32_t v;
        std::memcpy(&v, buffer_.data() + std::size_t(y) * std::size_t(pitch_) + std::size_t(x) * 4, 4);
        return v;
    }
    uint16_t pixel16(int x, int y) const {
        uint16_t v;
        std::memcpy(&v, buffer_.data() + std::size_t(y) * std::size_t(pitch_) + std::size_t(x) * 2, 2);
        return v;
    }
    // Fills the back buffer with a byte no Surface writes, to see what a present left alone.
    void scribble() { std::memset(buffer_.data(), 0xEE, buffer_.size()); }

    bool use555 = false;
    bool failLock = false;
    int locks = 0;
    int unlocks = 0;
    std::vector<std::vector<Rect>> presents;

private:
    bool open_ = false;
    int width_ = 0, height_ = 0, bitsPerPixel_ = 0, pitch_ = 0;
    std::vector<uint8_t> buffer_;
};

#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/rect.h"
#include "platform/screen.h"
#include "platform/video_backend.h"

namespace platform {

// One present as the player would have seen it.
struct PresentedFrame {
    std::vector<uint32_t> pixels;  // the whole visible picture, 0x00RRGGBB, row by row
    std::vector<Rect> rects;       // the areas sent with this present
    int bitsPerPixel = 0;
};

// A video output without a screen. It keeps a visible picture that, like a real output's
// texture, changes only inside the rectangles each present sends, and records the presents.
class HeadlessVideo final : public VideoBackend {
public:
    bool open(bool windowed, int width, int height, int bitsPerPixel) override;
    void close() override;
    bool isOpen() const override { return open_; }

    int bitsPerPixel() const override { return bitsPerPixel_; }
    uint32_t redMask() const override;
    uint32_t greenMask() const override;
    uint32_t blueMask() const override;

    uint8_t* lock(int& pitch) override;
    void unlock() override {}
    int present(const Rect* changed, int count) override;
    EdgeRect screenRect() const override;
    int refreshRate() const override { return refreshHz; }

    // What tests read.
    bool windowed() const { return windowed_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint32_t>& screen() const { return screen_; }
    uint32_t screenPixel(int x, int y) const { return screen_[size_t(y) * size_t(width_) + size_t(x)]; }
    const std::vector<uint8_t>& backBuffer() const { return backBuffer_; }
    const std::deque<PresentedFrame>& frames() const { return frames_; }
    const PresentedFrame* lastFrame() const { return frames_.empty() ? nullptr : &frames_.back(); }
    int presentCount() const { return presentCount_; }
    int openCount() const { return openCount_; }
    void forgetFrames() { frames_.clear(); }

    // What tests set.
    bool refuseWindowed = false;
    bool refuseFullscreen = false;
    bool refuse32Bits = false;
    bool refuseLock = false;
    int presentResult = kDisplayOk;  // kDisplayLost drops every frame (a lost surface)
    size_t maxKeptFrames = 16;       // older frames are forgotten; the count goes on
    bool keepFrames = true;          // false: only the visible picture is kept (benchmarks)
    EdgeRect windowClientRect{0, 0, kScreenWidth, kScreenHeight};
    int refreshHz = 0;  // 0: the rate is not known  // windowed screen rectangle, kept by the platform

private:
    uint32_t toScreenPixel(const uint8_t* source) const;

    bool open_ = false;
    bool windowed_ = false;
    int width_ = 0;
    int height_ = 0;
    int bitsPerPixel_ = 0;
    int pitch_ = 0;
    std::vector<uint8_t> backBuffer_;
    std::vector<uint32_t> screen_;
    std::deque<PresentedFrame> frames_;
    int presentCount_ = 0;
    int openCount_ = 0;
};

}  // namespace platform

/*
 * An output without a window or device: open sizes a zeroed back buffer in the asked 16- or 32-bit
 * format and a zeroed visible picture of 0x00RRGGBB pixels, lock hands out the back buffer, and
 * present copies only the sent rectangles from it into the visible picture. Each present may also
 * store a full snapshot of that picture. Fields a test sets can make open, lock or present fail.
 * Close drops the back buffer but leaves the visible picture for tests to read.
 */
#include "platform/headless/headless_video.h"

#include <algorithm>
#include <cstring>

namespace platform {

bool HeadlessVideo::open(bool windowed, int width, int height, int bitsPerPixel) {
    // Reopening closes first, so each successful open counts once and starts from fresh buffers.
    if (open_) close();
    // Refusals are checked before the arguments, and any failure leaves the output closed.
    if ((windowed && refuseWindowed) || (!windowed && refuseFullscreen)) return false;
    if (bitsPerPixel == 32 && refuse32Bits) return false;
    if (width <= 0 || height <= 0 || (bitsPerPixel != 16 && bitsPerPixel != 32)) return false;
    windowed_ = windowed;
    width_ = width;
    height_ = height;
    bitsPerPixel_ = bitsPerPixel;
    // Rows have no padding: 640 pixels at 16 bits give a pitch of 1280 bytes.
    pitch_ = width * (bitsPerPixel / 8);
    backBuffer_.assign(size_t(pitch_) * size_t(height), 0);
    screen_.assign(size_t(width) * size_t(height), 0);
    open_ = true;
    ++openCount_;
    return true;
}

void HeadlessVideo::close() {
    open_ = false;
    backBuffer_.clear();
}

uint32_t HeadlessVideo::redMask() const { return redMaskFor(bitsPerPixel_); }
uint32_t HeadlessVideo::greenMask() const { return greenMaskFor(bitsPerPixel_); }
uint32_t HeadlessVideo::blueMask() const { return blueMaskFor(bitsPerPixel_); }

uint8_t* HeadlessVideo::lock(int& pitch) {
    // The pitch is written only when a buffer is returned.
    if (!open_ || refuseLock) return nullptr;
    pitch = pitch_;
    return backBuffer_.data();
}

uint32_t HeadlessVideo::toScreenPixel(const uint8_t* source) const {
    if (bitsPerPixel_ == 32) {
        uint32_t value;
        std::memcpy(&value, source, 4);
        return value & 0xFFFFFFu;
    }
    uint16_t value;
    std::memcpy(&value, source, 2);
    // Widen each channel by repeating its top bits, as a display would.
    const uint32_t r = (value >> 11) & 0x1F, g = (value >> 5) & 0x3F, b = value & 0x1F;
    // Each channel is widened by appending its own top bits: red 0x1F becomes 0xF8 | 0x07 = 0xFF
    // and red 0x10 becomes 0x84, so 0xFFFF maps to 0xFFFFFF.
    return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}

int HeadlessVideo::present(const Rect* changed, int count) {
    // A closed output counts no present.
    if (!open_) return kDisplayInvalid;
    ++presentCount_;
    // A negative presentResult still counts the present but copies nothing and records no frame.
    if (presentResult < 0) return presentResult;
    PresentedFrame frame;
    frame.bitsPerPixel = bitsPerPixel_;
    const int bytes = bitsPerPixel_ / 8;
    for (int i = 0; i < count; ++i) {
        const Rect& r = changed[i];
        // Rectangles are recorded as sent, before clipping.
        if (keepFrames) frame.rects.push_back(r);
        // Clipping to the picture: x = -5, w = 10 on a width of 640 copies columns 0 to 4; an
        // empty or wholly outside rectangle copies no rows.
        const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
        const int x1 = std::min(r.x + r.w, width_), y1 = std::min(r.y + r.h, height_);
        for (int y = y0; y < y1; ++y) {
            const uint8_t* row = backBuffer_.data() + size_t(y) * size_t(pitch_);
            uint32_t* out = screen_.data() + size_t(y) * size_t(width_);
            if (bitsPerPixel_ == 32) {
                // The common case in one plain loop the compiler can widen: only the unused top
                // byte goes.
                for (int x = x0; x < x1; ++x) {
                    uint32_t value;
                    std::memcpy(&value, row + size_t(x) * 4, 4);
                    out[x] = value & 0xFFFFFFu;
                }
                continue;
            }
            for (int x = x0; x < x1; ++x) out[x] = toScreenPixel(row + x * bytes);
        }
    }
    if (!keepFrames) return kDisplayOk;
    // The snapshot is the whole visible picture, so areas from earlier presents are in it too.
    frame.pixels = screen_;
    // Oldest snapshots go first once more than maxKeptFrames are held; with 0 every one is dropped
    // at once.
    frames_.push_back(std::move(frame));
    while (frames_.size() > maxKeptFrames) frames_.pop_front();
    return kDisplayOk;
}

EdgeRect HeadlessVideo::screenRect() const {
    // Windowed, the rectangle is the one a test set, not the mode size.
    if (windowed_) return windowClientRect;
    return EdgeRect{0, 0, width_, height_};
}

}  // namespace platform

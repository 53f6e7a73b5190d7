#include "platform/sdl/sdl_video_backend.h"

#include <algorithm>
#include <cstdio>

namespace platform {

SdlVideoBackend::~SdlVideoBackend() { close(); }

bool SdlVideoBackend::makeRenderer() {
    // Vsync where the driver offers it; a machine without a GPU gets the software renderer.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) {
        std::fprintf(stderr, "cannot create a renderer: %s\n", SDL_GetError());
        return false;
    }
    // Scales the picture to the window with its aspect kept, bars around it, and maps pointer
    // events back to picture coordinates.
    SDL_RenderSetLogicalSize(renderer_, width_, height_);
    const uint32_t format = bitsPerPixel_ == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_ARGB8888;
    texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    if (texture_ == nullptr) {
        std::fprintf(stderr, "cannot create a %d-bit texture: %s\n", bitsPerPixel_, SDL_GetError());
        destroyRenderer();
        return false;
    }
    // Screen pixels carry no meaningful alpha.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    uploadAll_ = true;
    return true;
}

void SdlVideoBackend::destroyRenderer() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    texture_ = nullptr;
    renderer_ = nullptr;
}

bool SdlVideoBackend::open(bool windowed, int width, int height, int bitsPerPixel) {
    close();
    if (window_ == nullptr || width <= 0 || height <= 0 || (bitsPerPixel != 16 && bitsPerPixel != 32)) return false;
    if (windowed) {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_RestoreWindow(window_);
        SDL_SetWindowSize(window_, windowedWidth_ > 0 ? windowedWidth_ : width,
                          windowedHeight_ > 0 ? windowedHeight_ : height);
        // Keep the top-left corner on the desktop's usable area.
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &usable) == 0) {
            int x = 0, y = 0;
            SDL_GetWindowPosition(window_, &x, &y);
            if (x < usable.x || y < usable.y)
                SDL_SetWindowPosition(window_, std::max(x, usable.x), std::max(y, usable.y));
        }
    } else if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        std::fprintf(stderr, "cannot go fullscreen: %s\n", SDL_GetError());
        return false;
    }
    windowed_ = windowed;
    width_ = width;
    height_ = height;
    bitsPerPixel_ = bitsPerPixel;
    if (!makeRenderer()) return false;
    pitch_ = width * (bitsPerPixel / 8);
    backBuffer_.assign(size_t(pitch_) * size_t(height), 0);
    return true;
}

void SdlVideoBackend::close() {
    destroyRenderer();
    backBuffer_.clear();
    backBuffer_.shrink_to_fit();
}

uint32_t SdlVideoBackend::redMask() const { return redMaskFor(bitsPerPixel_); }
uint32_t SdlVideoBackend::greenMask() const { return greenMaskFor(bitsPerPixel_); }
uint32_t SdlVideoBackend::blueMask() const { return blueMaskFor(bitsPerPixel_); }

uint8_t* SdlVideoBackend::lock(int& pitch) {
    if (!isOpen()) return nullptr;
    pitch = pitch_;
    return backBuffer_.data();
}

int SdlVideoBackend::present(const Rect* changed, int count) {
    if (!isOpen()) return kDisplayInvalid;
    const int bytes = bitsPerPixel_ / 8;
    if (uploadAll_) {
        SDL_UpdateTexture(texture_, nullptr, backBuffer_.data(), pitch_);
        uploadAll_ = false;
    } else {
        for (int i = 0; i < count; ++i) {
            const int x0 = std::max(changed[i].x, 0), y0 = std::max(changed[i].y, 0);
            const int x1 = std::min(changed[i].x + changed[i].w, width_);
            const int y1 = std::min(changed[i].y + changed[i].h, height_);
            if (x1 <= x0 || y1 <= y0) continue;
            const SDL_Rect area{x0, y0, x1 - x0, y1 - y0};
            SDL_UpdateTexture(texture_, &area, backBuffer_.data() + size_t(y0) * size_t(pitch_) + size_t(x0 * bytes),
                              pitch_);
        }
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    return kDisplayOk;
}

EdgeRect SdlVideoBackend::screenRect() const {
    if (!windowed_ || window_ == nullptr) return EdgeRect{0, 0, width_, height_};
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    return EdgeRect{x, y, x + w, y + h};
}

int SdlVideoBackend::refreshRate() const {
    if (window_ == nullptr) return 0;
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window_, &mode) != 0 || mode.refresh_rate <= 0) {
        const int index = std::max(SDL_GetWindowDisplayIndex(window_), 0);
        if (SDL_GetCurrentDisplayMode(index, &mode) != 0) return 0;
    }
    return std::max(mode.refresh_rate, 0);
}

void SdlVideoBackend::windowToPicture(int wx, int wy, int& px, int& py) const {
    if (renderer_ == nullptr) {
        px = wx, py = wy;
        return;
    }
    float lx = 0, ly = 0;
    SDL_RenderWindowToLogical(renderer_, wx, wy, &lx, &ly);
    px = static_cast<int>(lx), py = static_cast<int>(ly);
}

void SdlVideoBackend::pictureToWindow(int px, int py, int& wx, int& wy) const {
    if (renderer_ == nullptr) {
        wx = px, wy = py;
        return;
    }
    SDL_RenderLogicalToWindow(renderer_, static_cast<float>(px), static_cast<float>(py), &wx, &wy);
}

void SdlVideoBackend::recoverDevice() {
    if (!isOpen()) return;
    destroyRenderer();
    makeRenderer();
}

}  // namespace platform

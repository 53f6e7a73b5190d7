#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/sdl/presentation_path.h"
#include "platform/shown_picture.h"
#include "platform/video_backend.h"

namespace platform {

// The game's picture in an SDL window: a renderer and a streaming texture of the display format.
// The back buffer is a CPU copy that persists between frames (locked texture memory is
// write-only). Present uploads only the areas whose pixels changed, and presents nothing when
// none did: a frame at rest redraws the same cursor into the same place sixty times a second.
// Each open chooses the presentation path (presentation_path.h).
class SdlVideoBackend final : public VideoBackend {
public:
    SdlVideoBackend() = default;
    ~SdlVideoBackend() override;
    SdlVideoBackend(const SdlVideoBackend&) = delete;
    SdlVideoBackend& operator=(const SdlVideoBackend&) = delete;

    void setWindow(SDL_Window* window) { window_ = window; }
    // The window's client size when windowed; 0 keeps it at the picture's size.
    void setWindowedSize(int width, int height) { windowedWidth_ = width, windowedHeight_ = height; }

    bool open(bool windowed, int width, int height, int bitsPerPixel) override;
    void close() override;
    bool isOpen() const override { return texture_ != nullptr; }

    int bitsPerPixel() const override { return bitsPerPixel_; }
    uint32_t redMask() const override;
    uint32_t greenMask() const override;
    uint32_t blueMask() const override;

    uint8_t* lock(int& pitch) override;
    void unlock() override {}
    int present(const Rect* changed, int count) override;
    EdgeRect screenRect() const override;
    int refreshRate() const override;

    bool windowed() const { return windowed_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Window pixels to picture pixels and back (scaling and letterbox bars of fullscreen).
    void windowToPicture(int wx, int wy, int& px, int& py) const;
    void pictureToWindow(int px, int py, int& wx, int& wy) const;
    // The renderer lost its textures: make them again, on the same path, and upload the whole
    // picture. False when they cannot be made: the output is closed then.
    bool recoverDevice();
    // Something happened to the window (exposed, resized, shown): the screen may have lost the
    // picture, so the next present goes out even when no pixel changed.
    void windowChanged() { presentDue_ = true; }
    PresentationPath presentationPath() const { return choice_.path; }

private:
    bool makeRenderer(bool choosePath);
    SDL_Renderer* createRenderer(PresentationPath path) const;
    void destroyRenderer();
    void reportPresentation(const std::string& glRenderer) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool windowed_ = true;
    int width_ = 0;
    int height_ = 0;
    int bitsPerPixel_ = 0;
    int windowedWidth_ = 0;
    int windowedHeight_ = 0;
    int pitch_ = 0;
    std::vector<uint8_t> backBuffer_;
    ShownPicture shown_;
    std::vector<Rect> changedNow_;
    bool uploadAll_ = true;
    bool presentDue_ = true;
    PresentationChoice choice_;
};

}  // namespace platform

/*
 * Shows the game's picture through an SDL renderer. open puts the window in windowed or fullscreen
 * mode and records the size and depth. makeRenderer then picks a presentation path from facts
 * about the video driver and GPU, and makes the renderer and a streaming texture. present compares
 * the CPU back buffer with shown_, uploads only the areas that differ into the texture and renders
 * it scaled. close and recoverDevice tear the renderer down, and the backend never destroys the
 * window it borrows through setWindow.
 */
#include "platform/sdl/sdl_video_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/x11_direct_rendering.h"

namespace platform {

namespace {

// OpenGL's GL_RENDERER name for glGetString, written out so that no GL header is needed.
constexpr unsigned kGlRenderer = 0x1F01;

// Collects the facts that can be known before any renderer exists: the video driver, whether
// SDL_HINT_RENDER_DRIVER names a renderer, whether a non-software render driver is built in, and
// whether the X server lacks direct rendering. glRenderer stays empty here.
PresentationFacts factsBeforeRenderer(SDL_Window* window) {
    PresentationFacts facts;
    const char* driver = SDL_GetCurrentVideoDriver();
    facts.videoDriver = driver != nullptr ? driver : "";
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    facts.rendererNamed = named != nullptr && *named != '\0';
    // Any driver other than "software" counts, even one that would fail to start on this machine.
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "software") != 0)
            facts.gpuRendererBuiltIn = true;
    }
    // Only the x11 driver asks the server; on any other driver this stays false.
    facts.noDirectRendering = facts.videoDriver == "x11" && !x11OffersDirectRendering(window);
    return facts;
}

// GL_RENDERER of a GL renderer just made (its context is current); empty for any other.
std::string glRendererOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // The prefix test also accepts "opengles2". glGetString needs a current context, so without
    // one the name stays empty.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0 ||
        SDL_GL_GetCurrentContext() == nullptr)
        return {};
    using GetString = const unsigned char* (*)(unsigned);
    // Fetched through SDL, so the game needs no link to a GL library.
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    return name != nullptr ? reinterpret_cast<const char*>(name) : std::string{};
}

// Any nonempty value other than "0" asks for the report, for example "1".
bool presentationReportAsked() {
    const char* asked = std::getenv("SHAKESTACK_VIDEO_INFO");
    return asked != nullptr && *asked != '\0' && std::strcmp(asked, "0") != 0;
}

}  // namespace

SdlVideoBackend::~SdlVideoBackend() { close(); }

SDL_Renderer* SdlVideoBackend::createRenderer(PresentationPath path) const {
    // SDL's software renderer draws into the window's own framebuffer (X11 shared memory), not a
    // GL texture; unasked, SDL would load GL only to find out which of the two is faster.
    // SDL_FRAMEBUFFER_ACCELERATION in the environment still wins.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // If the software renderer cannot be made, this falls through to the accelerated attempts
    // below.
    if (path == PresentationPath::Software) {
        if (SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE)) return renderer;
    }
    // Vsync where the driver offers it; a machine without a GPU gets the software renderer.
    SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Tries in order: accelerated with vsync, then any renderer with vsync, then software. The
    // first one that succeeds wins, and the result is null only if all three fail.
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    return renderer;
}

// With choosePath set (from open), the path is chosen anew. Without it (from recoverDevice), the
// earlier choice_ is reused, so a recovered device keeps its path.
bool SdlVideoBackend::makeRenderer(bool choosePath) {
    PresentationFacts facts;
    if (choosePath) {
        facts = factsBeforeRenderer(window_);
        choice_ = choosePresentation(facts);
    }
    renderer_ = createRenderer(choice_.path);
    std::string glRenderer = renderer_ != nullptr ? glRendererOf(renderer_) : std::string{};
    // The accelerated path is checked a second time, now that the GL renderer's name is known. If
    // that check picks software, the renderer is made again.
    if (choosePath && renderer_ != nullptr && choice_.path == PresentationPath::Accelerated) {
        facts.glRenderer = glRenderer;
        choice_ = choosePresentation(facts);
        if (choice_.path == PresentationPath::Software) {
            // Known only now that GL is loaded; its frames still cost far more than the framebuffer's.
            SDL_DestroyRenderer(renderer_);
            renderer_ = createRenderer(choice_.path);
        }
    }
    if (renderer_ == nullptr) {
        std::fprintf(stderr, "cannot create a renderer: %s\n", SDL_GetError());
        return false;
    }
    // The GL renderer found wanting is named too.
    if (presentationReportAsked()) reportPresentation(glRenderer);
    // Scales the picture to the window with its aspect kept, bars around it, and maps pointer
    // events back to picture coordinates.
    SDL_RenderSetLogicalSize(renderer_, width_, height_);
    // open accepts only 16 or 32 bits, so 32 bits gets ARGB8888, matching the back buffer's
    // layout.
    const uint32_t format = bitsPerPixel_ == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_ARGB8888;
    texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    if (texture_ == nullptr) {
        std::fprintf(stderr, "cannot create a %d-bit texture: %s\n", bitsPerPixel_, SDL_GetError());
        // Leaves texture_ null, which keeps isOpen false, and frees the renderer instead of
        // keeping one with no texture.
        destroyRenderer();
        return false;
    }
    // Screen pixels carry no meaningful alpha.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    // A new texture holds nothing yet, so the next present sends the whole picture.
    uploadAll_ = true;
    return true;
}

void SdlVideoBackend::reportPresentation(const std::string& glRenderer) const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0) return;
    // SDL's software renderer claims vsync but presents at once.
    const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    std::fprintf(stderr, "%s\n", describePresentation(choice_, info.name, vsync, glRenderer).c_str());
}

void SdlVideoBackend::destroyRenderer() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    texture_ = nullptr;
    renderer_ = nullptr;
}

// Calls close first, so invalid arguments or any failure below leave the backend closed.
bool SdlVideoBackend::open(bool windowed, int width, int height, int bitsPerPixel) {
    close();
    if (window_ == nullptr || width <= 0 || height <= 0 || (bitsPerPixel != 16 && bitsPerPixel != 32)) return false;
    if (windowed) {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_RestoreWindow(window_);
        // With no windowed size set, open(true, 640, 480, 32) gives a 640×480 client area.
        SDL_SetWindowSize(window_, windowedWidth_ > 0 ? windowedWidth_ : width,
                          windowedHeight_ > 0 ? windowedHeight_ : height);
        // Keep the top-left corner on the desktop's usable area.
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &usable) == 0) {
            int x = 0, y = 0;
            SDL_GetWindowPosition(window_, &x, &y);
            // Only the top-left corner is pulled in. For example, a window at (-20, 40) on a
            // display whose usable area starts at (0, 24) moves to (0, 40). The right and bottom
            // edges are not checked.
            if (x < usable.x || y < usable.y)
                SDL_SetWindowPosition(window_, std::max(x, usable.x), std::max(y, usable.y));
        }
    } else if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        std::fprintf(stderr, "cannot go fullscreen: %s\n", SDL_GetError());
        return false;
    }
    // Stored before makeRenderer, which reads width_, height_ and bitsPerPixel_ for the logical
    // size and the texture.
    windowed_ = windowed;
    width_ = width;
    height_ = height;
    bitsPerPixel_ = bitsPerPixel;
    if (!makeRenderer(true)) return false;
    // A 640×480 picture at 32 bits has a pitch of 2560 bytes and a zeroed back buffer of 1,228,800
    // bytes.
    pitch_ = width * (bitsPerPixel / 8);
    backBuffer_.assign(size_t(pitch_) * size_t(height), 0);
    // shown_ starts out unknown, and uploadAll_ is already set, so the first present sends
    // everything.
    shown_.reset(width, height, bitsPerPixel / 8);
    return true;
}

void SdlVideoBackend::close() {
    destroyRenderer();
    backBuffer_.clear();
    backBuffer_.shrink_to_fit();
    shown_.release();
}

uint32_t SdlVideoBackend::redMask() const { return redMaskFor(bitsPerPixel_); }
uint32_t SdlVideoBackend::greenMask() const { return greenMaskFor(bitsPerPixel_); }
uint32_t SdlVideoBackend::blueMask() const { return blueMaskFor(bitsPerPixel_); }

// Returns the CPU back buffer, not texture memory, so unlock has nothing to undo. Returns null
// while closed.
uint8_t* SdlVideoBackend::lock(int& pitch) {
    if (!isOpen()) return nullptr;
    pitch = pitch_;
    return backBuffer_.data();
}

int SdlVideoBackend::present(const Rect* changed, int count) {
    if (!isOpen()) return kDisplayInvalid;
    const int bytes = bitsPerPixel_ / 8;
    bool uploaded = true;
    // The whole picture goes to the texture, and shown_ records it so that later presents compare
    // against it.
    if (uploadAll_) {
        uploaded = SDL_UpdateTexture(texture_, nullptr, backBuffer_.data(), pitch_) == 0;
        shown_.showAll(backBuffer_.data(), pitch_);
        uploadAll_ = false;
    } else {
        // The scratch list only grows, and always to count entries, because takeChanged may write
        // one area per reported area. A negative count needs none.
        if (changedNow_.size() < size_t(std::max(count, 0))) changedNow_.resize(size_t(count));
        const int differing = shown_.takeChanged(backBuffer_.data(), pitch_, changed, count, changedNow_.data());
        // Returning here skips the clear and present entirely, while the screen keeps the last
        // frame.
        if (differing == 0 && !presentDue_) return kDisplayOk;
        for (int i = 0; i < differing; ++i) {
            const Rect& r = changedNow_[size_t(i)];
            const SDL_Rect area{r.x, r.y, r.w, r.h};
            // Each area's source begins at its own row and column, but the pitch stays the whole
            // row's. For example, at x=10, y=5 with 32 bits and a pitch of 2560, the offset is
            // 5×2560 + 40 = 12840.
            uploaded &=
                SDL_UpdateTexture(texture_, &area,
                                  backBuffer_.data() + size_t(r.y) * size_t(pitch_) + size_t(r.x * bytes), pitch_) == 0;
        }
    }
    presentDue_ = false;
    // The black clear fills the bars that the logical size leaves around the scaled picture.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // shown_ already holds the new pixels, so after a failed upload a later compare would miss
    // them. That is why the whole picture is sent next time.
    if (!uploaded || SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) != 0) {
        // The texture no longer holds what was shown: the next present sends the whole picture.
        uploadAll_ = true;
        return kDisplayLost;
    }
    SDL_RenderPresent(renderer_);
    return kDisplayOk;
}

EdgeRect SdlVideoBackend::screenRect() const {
    // When fullscreen, the picture's own size at the origin; when windowed, the window's client
    // area on the desktop.
    if (!windowed_ || window_ == nullptr) return EdgeRect{0, 0, width_, height_};
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    return EdgeRect{x, y, x + w, y + h};
}

int SdlVideoBackend::refreshRate() const {
    if (window_ == nullptr) return 0;
    SDL_DisplayMode mode{};
    // Falls back to the display's current mode when the window's mode cannot be read or reports no
    // rate. Returns 0 when neither is known.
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
    // Points over the letterbox bars map outside the picture, and the cast truncates toward zero,
    // so -0.7 becomes 0.
    px = static_cast<int>(lx), py = static_cast<int>(ly);
}

void SdlVideoBackend::pictureToWindow(int px, int py, int& wx, int& wy) const {
    if (renderer_ == nullptr) {
        wx = px, wy = py;
        return;
    }
    SDL_RenderLogicalToWindow(renderer_, static_cast<float>(px), static_cast<float>(py), &wx, &wy);
}

bool SdlVideoBackend::recoverDevice() {
    // A closed output has nothing to recover and counts as success.
    if (!isOpen()) return true;
    destroyRenderer();
    return makeRenderer(false);
}

}  // namespace platform

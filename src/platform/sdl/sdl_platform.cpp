#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/instance_lock.h"
#include "platform/sdl/desktop_depth.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_video_backend.h"
#include "platform/sdl/x11_display_loss.h"
#include "platform/termination.h"

namespace platform {
namespace {

class SdlPlatform final : public Platform {
public:
    SdlPlatform();
    ~SdlPlatform() override;

    DesktopMode desktopMode() const override;
    bool displayAvailable(std::string& why) const override;

    bool createWindow(const char* title, int x, int y, int clientWidth, int clientHeight) override;
    void destroyWindow() override;
    bool hasWindow() const override { return window_ != nullptr; }
    EdgeRect windowRect() const override;
    EdgeRect clientRectOnScreen() const override;
    void moveWindow(int x, int y) override;
    void setWindowedSize(int width, int height) override { video_.setWindowedSize(width, height); }
    bool isForeground() const override;
    void setArrowCursor() override;
    void setWindowIcon(const uint32_t* argb, int width, int height) override;

    VideoBackend& video() override { return video_; }

    Point cursorPosition() const override;
    void setCursorPosition(int x, int y) override;
    bool openUrl(const char* address) override { return SDL_OpenURL(address) == 0; }

protected:
    void presentMessageBox(const char* caption, const char* text, bool owned, const char* standardErrorText) override;
    bool messageBoxShowsUnicode() const override { return environmentLocaleIsUtf8(); }
    void pumpEvents(bool block) override;
    void pumpEventsFor(int milliseconds) override;
    void applyCursorVisible(bool visible) override;

private:
    bool fullscreen() const { return video_.isOpen() && !video_.windowed(); }
    EdgeRect clientArea() const;
    void handle(const SDL_Event& event);
    void comeForward();

    bool videoReady_ = false;
    std::string videoError_;
    SDL_Window* window_ = nullptr;
    SdlVideoBackend video_;
};

SdlPlatform::SdlPlatform() {
    // One close message per close: the window's own close event, not a second quit event.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A click that activates the window also reaches the game, as on other desktops.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The picture is scaled, never the window; keep the fullscreen window when focus goes.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The game's own handlers turn SIGTERM and SIGINT into a close (platform/termination.h).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The desktop's display server, never the console's KMS/DRM driver where nobody would see the
    // window; the player's own SDL_VIDEODRIVER still wins.
    if (const char* drivers = desktopVideoDrivers(std::getenv("SDL_VIDEODRIVER"), std::getenv("WAYLAND_DISPLAY")))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers);
    videoReady_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!videoReady_) videoError_ = SDL_GetError();
}

SdlPlatform::~SdlPlatform() {
    destroyWindow();
    if (videoReady_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

DesktopMode SdlPlatform::desktopMode() const {
    DesktopMode mode;
    if (!videoReady_) return mode;
    const int index = window_ != nullptr ? std::max(SDL_GetWindowDisplayIndex(window_), 0) : 0;
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(index, &desktop) != 0) return mode;
    mode.bitsPerPixel = desktopDepthOf(desktop.format);
    mode.width = desktop.w;
    mode.height = desktop.h;
    return mode;
}

bool SdlPlatform::displayAvailable(std::string& why) const {
    if (videoReady_) return true;
    why = videoError_;
    return false;
}

bool SdlPlatform::createWindow(const char* title, int x, int y, int clientWidth, int clientHeight) {
    if (!videoReady_ || window_ != nullptr) return false;
    // Resizable: the picture is scaled into whatever size the player drags the window to.
    window_ = SDL_CreateWindow(title, x, y, clientWidth, clientHeight, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) {
        std::fprintf(stderr, "Super Shake Stack cannot open its window: %s\n", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, clientWidth / 2, clientHeight / 2);
    video_.setWindow(window_);
    watchX11DisplayLoss();
    SDL_StartTextInput();
    sendMessage({MessageType::Create, 0, 0});
    return true;
}

void SdlPlatform::destroyWindow() {
    if (window_ == nullptr) return;
    sendMessage({MessageType::Destroy, 0, 0});
    video_.close();
    video_.setWindow(nullptr);
    SDL_DestroyWindow(window_);
    window_ = nullptr;
}

// The window manager puts the frame where the window was asked to be, and SDL reports where the
// client area landed: the placement the game keeps is the frame's, or every start would move the
// window on by the frame's width.
EdgeRect SdlPlatform::windowRect() const {
    const EdgeRect client = clientArea();
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = left = 0;
    return EdgeRect{client.left - left, client.top - top, client.right - left, client.bottom - top};
}

EdgeRect SdlPlatform::clientArea() const {
    if (window_ == nullptr) return {};
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    return EdgeRect{x, y, x + w, y + h};
}

EdgeRect SdlPlatform::clientRectOnScreen() const {
    if (fullscreen()) return EdgeRect{0, 0, video_.width(), video_.height()};
    return clientArea();
}

void SdlPlatform::moveWindow(int x, int y) {
    if (window_ == nullptr) return;
    // SDL places the client area; the frame goes around it.
    const EdgeRect frame = windowRect(), client = clientArea();
    SDL_SetWindowPosition(window_, x + client.left - frame.left, y + client.top - frame.top);
    SDL_ShowWindow(window_);
}

bool SdlPlatform::isForeground() const {
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void SdlPlatform::setWindowIcon(const uint32_t* argb, int width, int height) {
    if (window_ == nullptr || argb == nullptr || width <= 0 || height <= 0) return;
    // SDL reads the pixels only while setting the icon, so borrowing them is enough.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), width, height, 32, width * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void SdlPlatform::setArrowCursor() {
    if (videoReady_) SDL_SetCursor(SDL_GetDefaultCursor());
}

void SdlPlatform::presentMessageBox(const char* caption, const char* text, bool owned, const char* standardErrorText) {
    if (standardErrorText != nullptr) std::fprintf(stderr, "%s: %s\n", caption, standardErrorText);
    // Without a display standard error is all there is.
    if (!videoReady_) return;
    const MessageBoxShowing showing;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, owned ? window_ : nullptr);
}

Point SdlPlatform::cursorPosition() const {
    int x = 0, y = 0;
    if (!videoReady_) return {};
    // SDL's global position under X11 is a cache refreshed only by raw device input: after a
    // pointer warp (another program placing the pointer) it stays where it was. Over the window
    // the window's own motion events are always current, so they are read instead.
    const bool overWindow = window_ != nullptr && SDL_GetMouseFocus() == window_;
    int wx = 0, wy = 0;
    if (window_ != nullptr) SDL_GetWindowPosition(window_, &wx, &wy);
    if (overWindow) {
        SDL_GetMouseState(&x, &y);
        x += wx;
        y += wy;
    } else {
        SDL_GetGlobalMouseState(&x, &y);
    }
    if (!fullscreen() || window_ == nullptr) return {x, y};
    int px = 0, py = 0;
    video_.windowToPicture(x - wx, y - wy, px, py);
    return {std::clamp(px, 0, video_.width() - 1), std::clamp(py, 0, video_.height() - 1)};
}

void SdlPlatform::setCursorPosition(int x, int y) {
    if (window_ == nullptr) return;
    if (!fullscreen()) {
        // The game adds the placement windowRect gave it.
        const EdgeRect frame = windowRect();
        x -= frame.left;
        y -= frame.top;
    }
    int wx = 0, wy = 0;
    video_.pictureToWindow(x, y, wx, wy);
    SDL_WarpMouseInWindow(window_, wx, wy);
}

void SdlPlatform::applyCursorVisible(bool visible) {
    if (videoReady_) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlPlatform::comeForward() {
    if (window_ == nullptr) return;
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
}

void SdlPlatform::handle(const SDL_Event& event) {
    if (event.type == SDL_RENDER_DEVICE_RESET) {
        // Without a renderer the output is closed; a repaint makes the next present find that
        // and say so, also while the game stands still in the background.
        if (!video_.recoverDevice()) queue_.post({MessageType::Paint, 0, 0});
        return;
    }
    if (event.type == SDL_WINDOWEVENT) video_.windowChanged();
    EventContext context;
    context.fullscreen = fullscreen();
    if (video_.isOpen()) {
        context.pictureWidth = video_.width();
        context.pictureHeight = video_.height();
    }
    if (event.type == SDL_DISPLAYEVENT) {
        const DesktopMode desktop = desktopMode();
        context.desktopBitsPerPixel = desktop.bitsPerPixel;
        context.desktopWidth = desktop.width;
        context.desktopHeight = desktop.height;
    }
    translateEvent(event, context, queue_);
}

void SdlPlatform::pumpEvents(bool block) {
    if (!videoReady_) {
        // Nothing can ever arrive: let the loop end.
        if (block) queue_.post({MessageType::Quit, 0, 0});
        return;
    }
    for (;;) {
        if (InstanceLock::takeRaiseRequest()) comeForward();
        // The base has turned the signal into a close; a wait after it waits for nothing.
        if (terminationSignal() != 0 && block) {
            if (queue_.empty()) queue_.post({MessageType::Quit, 0, 0});
            return;
        }
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) handle(event);
        if (!block || !queue_.empty()) return;
        // Wake now and then to notice a second copy's request to come forward.
        if (SDL_WaitEventTimeout(&event, 100) != 0) handle(event);
    }
}

// SDL_WaitEventTimeout sleeps in the display connection's poll, so a pointer move wakes it at once.
void SdlPlatform::pumpEventsFor(int milliseconds) {
    const uint32_t start = SDL_GetTicks();
    for (;;) {
        pumpEvents(false);
        if (!queue_.empty() || !videoReady_ || terminationSignal() != 0) return;
        const int left = milliseconds - int(SDL_GetTicks() - start);
        if (left <= 0) return;
        // In steps: neither a raise request from a second copy nor a termination signal wakes
        // SDL's wait. Each step costs a wake-up, so they are longer than pumpEvents' own.
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, std::min(left, 250)) != 0) handle(event);
    }
}

}  // namespace

const char* desktopVideoDrivers(const char* chosen, const char* waylandDisplay) {
    if (chosen != nullptr && chosen[0] != '\0') return nullptr;
    // Without a Wayland session its library would only add a line of its own to the error.
    if (waylandDisplay == nullptr || waylandDisplay[0] == '\0') return "x11";
    return "x11,wayland";
}

std::unique_ptr<Platform> makeSdlPlatform() { return std::make_unique<SdlPlatform>(); }

}  // namespace platform

#include "platform/sdl/sdl_events.h"

#include <algorithm>

#include "platform/key_codes.h"
#include "platform/sdl/sdl_keys.h"

namespace platform {
namespace {

uint32_t pointFor(int x, int y, const EventContext& context) {
    // Over the letterbox bars of a scaled fullscreen picture the pointer stays on the picture's
    // edge; a windowed pointer held outside the window keeps its true, off-window position.
    if (context.fullscreen) {
        x = std::clamp(x, 0, context.pictureWidth - 1);
        y = std::clamp(y, 0, context.pictureHeight - 1);
    }
    return packPoint(x, y);
}

void translateWindowEvent(const SDL_WindowEvent& e, MessageQueue& queue) {
    switch (e.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED: queue.post({MessageType::Size, kSizeRestored, 0}); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // The player dragged an edge (or a switch resized the window): the new client size.
        queue.post({MessageType::Size, kSizeRestored, packPoint(e.data1, e.data2)});
        break;
    case SDL_WINDOWEVENT_HIDDEN: queue.post({MessageType::Size, kSizeMaxHide, 0}); break;
    case SDL_WINDOWEVENT_MINIMIZED: queue.post({MessageType::Size, kSizeMinimized, 0}); break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        // The maximise button asks for fullscreen.
        queue.post({MessageType::SysCommand, kSysCommandMaximize, 0});
        break;
    case SDL_WINDOWEVENT_EXPOSED: queue.post({MessageType::Paint, 0, 0}); break;
    case SDL_WINDOWEVENT_MOVED: queue.post({MessageType::Move, 0, packPoint(e.data1, e.data2)}); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: queue.post({MessageType::ActivateApp, 1, 0}); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: queue.post({MessageType::ActivateApp, 0, 0}); break;
    case SDL_WINDOWEVENT_LEAVE: queue.post({MessageType::CaptureChanged, 0, 0}); break;
    case SDL_WINDOWEVENT_CLOSE: queue.post({MessageType::Close, 0, 0}); break;
    default: break;
    }
}

}  // namespace

void translateEvent(const SDL_Event& event, const EventContext& context, MessageQueue& queue) {
    switch (event.type) {
    case SDL_QUIT:
        // A polite request from outside (a signal): close as the player would.
        queue.post({MessageType::Close, 0, 0});
        break;
    case SDL_WINDOWEVENT: translateWindowEvent(event.window, queue); break;
    case SDL_DISPLAYEVENT:
        if (event.display.event == SDL_DISPLAYEVENT_CONNECTED || event.display.event == SDL_DISPLAYEVENT_DISCONNECTED)
            queue.post({MessageType::DisplayChange, static_cast<uint32_t>(context.desktopBitsPerPixel),
                        packPoint(context.desktopWidth, context.desktopHeight)});
        break;
    case SDL_KEYDOWN: {
        const uint32_t code = keyCodeFor(event.key.keysym.sym);
        if (code == 0) break;
        if (code == key::kEnter && (event.key.keysym.mod & KMOD_ALT) != 0) {
            // Alt+Enter switches the display: it types no Enter, and a held chord switches once.
            if (event.key.repeat == 0) queue.post({MessageType::KeyDown, code, kKeyAltHeld});
            break;
        }
        queue.post({MessageType::KeyDown, code, 0});
        if (keyTypesCharacter(code)) queue.post({MessageType::Char, code, 0});
        break;
    }
    case SDL_KEYUP: {
        const uint32_t code = keyCodeFor(event.key.keysym.sym);
        if (code != 0) queue.post({MessageType::KeyUp, code, 0});
        break;
    }
    case SDL_TEXTINPUT:
        // Printable ASCII only: the fonts have no other glyphs.
        for (const char* c = event.text.text; *c != '\0'; ++c) {
            const auto code = static_cast<unsigned char>(*c);
            if (code >= 32 && code < 127) queue.post({MessageType::Char, code, 0});
        }
        break;
    case SDL_MOUSEMOTION: {
        const uint32_t flags = ((event.motion.state & SDL_BUTTON_LMASK) ? kMouseLeftButton : 0u) |
                               ((event.motion.state & SDL_BUTTON_RMASK) ? kMouseRightButton : 0u);
        queue.post({MessageType::MouseMove, flags, pointFor(event.motion.x, event.motion.y, context)});
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
        // Every press is a plain press, whatever SDL's click count: the game's window never asked
        // for double clicks, and one would be read as a second click before its release.
        if (event.button.button == SDL_BUTTON_LEFT)
            queue.post(
                {MessageType::LeftButtonDown, kMouseLeftButton, pointFor(event.button.x, event.button.y, context)});
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT)
            queue.post({MessageType::LeftButtonUp, 0, pointFor(event.button.x, event.button.y, context)});
        else if (event.button.button == SDL_BUTTON_RIGHT)
            queue.post({MessageType::RightButtonUp, 0, pointFor(event.button.x, event.button.y, context)});
        break;
    default: break;
    }
}

}  // namespace platform

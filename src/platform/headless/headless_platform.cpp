#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <cstdio>

namespace platform {

HeadlessPlatform::HeadlessPlatform() = default;

HeadlessPlatform::~HeadlessPlatform() = default;

bool HeadlessPlatform::createWindow(const char* title, int x, int y, int clientWidth, int clientHeight) {
    if (noDisplay || refuseWindow || hasWindow_) return false;
    title_ = title;
    window_ = EdgeRect{x, y, x + clientWidth, y + clientHeight};
    video_.windowClientRect = window_;
    hasWindow_ = true;
    ++windowsCreated_;
    // Made, shown and activated at once, as a desktop does for a new window.
    sendMessage({MessageType::Create, 0, 0});
    sendMessage({MessageType::Size, kSizeRestored, packPoint(clientWidth, clientHeight)});
    foreground_ = true;
    sendMessage({MessageType::ActivateApp, 1, 0});
    return true;
}

void HeadlessPlatform::destroyWindow() {
    if (!hasWindow_) return;
    sendMessage({MessageType::Destroy, 0, 0});
    hasWindow_ = false;
    foreground_ = false;
}

EdgeRect HeadlessPlatform::clientRectOnScreen() const {
    if (video_.isOpen() && !video_.windowed()) return EdgeRect{0, 0, video_.width(), video_.height()};
    return window_;
}

void HeadlessPlatform::moveWindow(int x, int y) {
    const int w = window_.right - window_.left, h = window_.bottom - window_.top;
    window_ = EdgeRect{x, y, x + w, y + h};
    video_.windowClientRect = window_;
    sendMessage({MessageType::Move, 0, packPoint(x, y)});
}

void HeadlessPlatform::presentMessageBox(const char* caption, const char* text, bool owned,
                                         const char* standardErrorText) {
    boxes_.push_back(MessageBoxRecord{caption, text, owned});
    if (standardErrorText != nullptr && echoMessageBoxes) std::fprintf(stderr, "%s: %s\n", caption, standardErrorText);
}

void HeadlessPlatform::deliver(const WindowMessage& message) {
    // The pointer is where the last mouse message put it.
    switch (message.type) {
    case MessageType::MouseMove:
    case MessageType::LeftButtonDown:
    case MessageType::LeftButtonUp:
    case MessageType::RightButtonUp: {
        const EdgeRect client = clientRectOnScreen();
        cursor_ = {client.left + pointX(message.lParam), client.top + pointY(message.lParam)};
        break;
    }
    case MessageType::ActivateApp: foreground_ = message.wParam != 0; break;
    case MessageType::Size:
        // A drag of the window's edge: the window takes the size before the game hears of it.
        if (message.wParam == kSizeRestored && message.lParam != 0) {
            window_.right = window_.left + lowWord(message.lParam);
            window_.bottom = window_.top + highWord(message.lParam);
        }
        break;
    default: break;
    }
    queue_.post(message);
}

void HeadlessPlatform::scriptEnded(bool block) {
    if (!closeWhenScriptEnds) {
        if (block) queue_.post({MessageType::Quit, 0, 0});  // nothing will ever come
        return;
    }
    // The first time the player closes the window; should the game still wait, it is told to quit.
    queue_.post(endings_++ == 0 ? WindowMessage{MessageType::Close, 0, 0} : WindowMessage{MessageType::Quit, 0, 0});
}

// Every message up to the next frame or call step is pending at once.
void HeadlessPlatform::deliverBatch() {
    while (!script_.empty() && script_.front().kind == Script::Step::Kind::Message) {
        deliver(script_.front().message);
        script_.pop();
    }
}

void HeadlessPlatform::pumpEvents(bool block) {
    for (;;) {
        deliverBatch();
        if (!queue_.empty()) return;
        if (script_.empty()) {
            if (block || closeWhenScriptEnds) scriptEnded(block);
            if (!queue_.empty() || !block) break;
            continue;
        }
        Script::Step& step = script_.front();
        if (step.kind == Script::Step::Kind::Call) {
            auto action = std::move(step.call);
            script_.pop();
            action();
            continue;
        }
        // A frame step.
        if (block) {
            clock_.advance(frameSeconds * step.frames);
            script_.pop();
            continue;
        }
        if (--step.frames <= 0) script_.pop();
        break;
    }
    if (queue_.empty() && !block) {
        // The caller runs a frame now, or waits that long.
        clock_.advance(frameSeconds);
        ++(waiting_ ? framesWaited_ : framesStarted_);
    }
}

void HeadlessPlatform::pumpEventsFor(int milliseconds) {
    const int frames = std::max(1, int(milliseconds / 1000.0 / frameSeconds));
    waiting_ = true;
    for (int i = 0; i < frames && queue_.empty(); ++i) {
        if (!script_.empty() && script_.front().kind == Script::Step::Kind::Call) {
            // The test looks or acts here, and the wait ends with the messages after the call:
            // what it changed is seen by the next frame, as after a timer.
            auto action = std::move(script_.front().call);
            script_.pop();
            action();
            deliverBatch();
            break;
        }
        pumpEvents(false);
        if (script_.empty()) break;
    }
    waiting_ = false;
}

}  // namespace platform

#pragma once

#include <deque>
#include <functional>
#include <string>

#include "platform/window_message.h"

namespace platform {

// What a headless run feeds the game, in order: messages as the system would deliver them,
// frames to let run between them, and calls that let a test look or act at that point.
// Messages up to the next frame or call step arrive together, as one batch of pending messages.
class Script {
public:
    struct Step {
        enum class Kind { Message, Frames, Call } kind = Kind::Message;
        WindowMessage message;
        int frames = 0;
        std::function<void()> call;
    };

    Script& message(const WindowMessage& message);
    // While the game runs, this many frames go by before the next step; while it waits (inactive
    // or minimised) the same time passes without frames.
    Script& frames(int count);
    Script& call(std::function<void()> action);

    // Pointer, in client coordinates.
    Script& mouseMove(int x, int y, bool leftHeld = false);
    Script& leftDown(int x, int y);
    Script& leftUp(int x, int y);
    Script& click(int x, int y);
    Script& rightClick(int x, int y);
    Script& leavesWindow();

    // Keys: down, the character the key types (Backspace, Tab, Enter, Esc), up.
    Script& key(uint32_t code);
    Script& keyDown(uint32_t code);
    Script& keyUp(uint32_t code);
    Script& character(char c);
    Script& text(const std::string& typed);

    // Window.
    Script& focus(bool active);
    Script& minimise();
    Script& restore();
    // The player drags the window's edge to this client size.
    Script& resize(int width, int height);
    Script& paint();
    Script& close();
    Script& displayChange(int bitsPerPixel, int width, int height);
    Script& sysCommand(uint32_t command, uint32_t parameter = 0);

    bool empty() const { return steps_.empty(); }
    Step& front() { return steps_.front(); }
    void pop() { steps_.pop_front(); }
    void clear() { steps_.clear(); }

private:
    std::deque<Step> steps_;
};

}  // namespace platform

#pragma once

#include <string_view>

namespace gfx {
class BitmapFont;
}  // namespace gfx

namespace game {

// The points of a clear rising from the board: a fixed table of slots, so a burst of clears can
// never grow memory; when every slot is busy a new text is simply not shown.
class FloatingTexts {
public:
    static constexpr int kSlots = 30;
    static constexpr int kMaxChars = 25;

    struct Slot {
        char text[kMaxChars + 1] = {};
        gfx::BitmapFont* font = nullptr;
        float x = 0.0f;
        float y = 0.0f;
        float speed = 0.0f;  // pixels per 1/70 s, negative upwards
        float opacity = 0.0f;
        float fadeRate = 0.0f;
        bool active = false;
    };

    // Takes the first free slot; false when none is free.
    bool spawn(gfx::BitmapFont* font, std::string_view text, float x, float y, float speed, float opacity,
               float fadeRate);
    // Fades, moves and draws every active text with its own font.
    void update(float dt);

    int activeCount() const { return activeCount_; }
    const Slot& slot(int index) const { return slots_[index]; }

private:
    Slot slots_[kSlots];
    int activeCount_ = 0;
};

}  // namespace game

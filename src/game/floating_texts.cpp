/*
 * Keeps a fixed set of slots of rising, fading text. spawn fills the first inactive slot and
 * raises the live count. update, called once per frame, ages each live slot, frees it once its
 * opacity reaches zero, and otherwise draws and moves it.
 */
#include "game/floating_texts.h"

#include <algorithm>
#include <cstring>

#include "gfx/bitmap_font.h"

namespace game {

bool FloatingTexts::spawn(gfx::BitmapFont* font, std::string_view text, float x, float y, float speed, float opacity,
                          float fadeRate) {
    for (Slot& slot : slots_) {
        if (slot.active) continue;
        // Text longer than kMaxChars keeps only its first 25 characters; the buffer's extra byte
        // holds the terminator.
        const std::size_t length = std::min<std::size_t>(text.size(), kMaxChars);
        std::memcpy(slot.text, text.data(), length);
        slot.text[length] = '\0';
        slot.font = font;
        slot.x = x;
        slot.y = y;
        slot.speed = speed;
        slot.opacity = opacity;
        slot.fadeRate = fadeRate;
        slot.active = true;
        ++activeCount_;
        return true;
    }
    return false;
}

void FloatingTexts::update(float dt) {
    if (activeCount_ == 0) return;
    for (Slot& slot : slots_) {
        if (!slot.active) continue;
        // Fading is linear: with fadeRate 0.5 and dt 0.1, opacity drops by 0.5.
        slot.opacity -= dt * slot.fadeRate * 10.0f;
        if (slot.opacity <= 0.0f) {
            slot.active = false;
            --activeCount_;
            continue;
        }
        // The font is shared with other read-outs; leave its opacity as we found it.
        gfx::BitmapFont* font = slot.font;
        const float previous = font != nullptr ? font->opacity() : 1.0f;
        if (font != nullptr) {
            // A faint copy, at most 0.3 opaque, is drawn 3 pixels lower at the old position before
            // the move; the text itself follows at the new one.
            font->setOpacity(std::min(slot.opacity, 0.3f));
            font->drawText(slot.text, static_cast<int>(slot.x), static_cast<int>(slot.y) + 3,
                           gfx::BitmapFont::kAlignCentre);
        }
        slot.speed += dt * 4.0f;
        slot.y += dt * slot.speed * 70.0f;
        if (font != nullptr) {
            font->setOpacity(std::min(slot.opacity, 1.0f));
            font->drawText(slot.text, static_cast<int>(slot.x), static_cast<int>(slot.y),
                           gfx::BitmapFont::kAlignCentre);
            font->setOpacity(previous);
        }
    }
}

}  // namespace game

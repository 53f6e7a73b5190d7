#include "modes/text_box.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "gfx/bitmap_font.h"
#include "gfx/surface.h"

namespace modes {

namespace {

void trimTrailingSpaces(std::string& text, std::size_t lineStart) {
    while (text.size() > lineStart && text.back() == ' ') text.pop_back();
}

// Greedy word wrap: a line grows until the next character would make it wider than `width`,
// then breaks at the line's last space, or before that character when the line has no space.
// The space a line breaks at is dropped, and so are spaces that would start a wrapped line, so
// that centred lines stay centred. A line always takes its first character, however wide.
std::string wrapText(const std::string& source, const gfx::BitmapFont& font, int width) {
    std::string out;
    out.reserve(source.size() + 8);
    std::size_t lineStart = 0;
    bool wrapped = false;
    std::size_t i = 0;
    while (i < source.size()) {
        const char c = source[i];
        if (c == '\n') {
            out += c;
            lineStart = out.size();
            wrapped = false;
            ++i;
            continue;
        }
        if (wrapped && c == ' ' && out.size() == lineStart) {
            ++i;
            continue;
        }
        if (out.size() > lineStart) {
            out += c;
            const bool fits = font.textWidth(std::string_view(out).substr(lineStart)) <= width;
            out.pop_back();
            if (!fits) {
                const std::size_t space = out.find_last_of(' ');
                std::string tail;
                if (c == ' ') {
                    ++i;  // the overflowing space is the break itself
                } else if (space != std::string::npos && space >= lineStart) {
                    tail = out.substr(space + 1);
                    out.erase(space);
                }
                trimTrailingSpaces(out, lineStart);
                out += '\n';
                lineStart = out.size();
                out += tail;
                wrapped = true;
                continue;  // the character is weighed again against the new line
            }
        }
        out += c;
        ++i;
    }
    return out;
}

}  // namespace

TextBox::TextBox(int x, int y, int w, int h, gfx::BitmapFont* font)
    : font_(font), surface_(font->surface()), x_(x), y_(y), w_(w), h_(h) {}

void TextBox::setPosition(int x, int y) {
    x_ = x;
    y_ = y;
}

void TextBox::alignCentre() { align_ = gfx::BitmapFont::kAlignCentre; }

void TextBox::alignRight() { align_ = gfx::BitmapFont::kAlignRight; }

void TextBox::setWrap(bool on) {
    wrap_ = on;
    rewrap();
}

void TextBox::setText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list measureArgs;
    va_copy(measureArgs, args);
    const int length = std::vsnprintf(nullptr, 0, format, measureArgs);
    va_end(measureArgs);
    // Sized to the whole result so that no message is cut or overruns its buffer.
    std::vector<char> buffer(static_cast<std::size_t>(std::max(length, 0)) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    source_.assign(buffer.data(), static_cast<std::size_t>(std::max(length, 0)));
    rewrap();
}

void TextBox::rewrap() {
    if (counting_) return;  // the count owns the display until it ends
    display_ = wrap_ ? wrapText(source_, *font_, w_) : source_;
}

void TextBox::showThousands(int n) {
    char text[gfx::BitmapFont::kNumberTextSize];
    gfx::BitmapFont::formatThousands(text, n);
    display_ = text;
}

void TextBox::startCount(int from, int to, float seconds) {
    if (seconds == 0.0f) {
        // Shown at once; the count itself is left where it was.
        display_ = std::to_string(to);
        return;
    }
    counting_ = true;
    target_ = to;
    value_ = static_cast<float>(from);
    rate_ = (static_cast<float>(to) - static_cast<float>(from)) / seconds;
}

void TextBox::countTo(int to, float seconds) { startCount(value(), to, seconds); }

void TextBox::finishCount() {
    counting_ = false;
    value_ = static_cast<float>(target_);
    showThousands(target_);
}

void TextBox::copyText(char* dst, std::size_t capacity) const {
    if (capacity == 0) return;
    const std::size_t n = std::min(display_.size(), capacity - 1);
    std::memcpy(dst, display_.data(), n);
    dst[n] = '\0';
}

void TextBox::advance(float dt) {
    if (!counting_) return;
    value_ += dt * rate_;
    const float target = static_cast<float>(target_);
    if ((rate_ >= 0.0f && value_ >= target) || (rate_ < 0.0f && value_ <= target)) {
        value_ = target;
        counting_ = false;
    }
    showThousands(value());
}

void TextBox::draw(float dt) {
    advance(dt);

    surface_->setClip(x_, y_, x_ + w_, y_ + h_);
    surface_->fillRectAlpha(x_, y_, w_, h_, (fillColour_ >> 16) & 0xFF, (fillColour_ >> 8) & 0xFF, fillColour_ & 0xFF,
                            fillOpacity_);

    if (!display_.empty()) {
        const int lineHeight = font_->lineHeight();
        const int lineFeeds = static_cast<int>(std::count(display_.begin(), display_.end(), '\n'));
        const int extra = vcentre_ ? (lineFeeds * lineHeight) / 2 : 0;
        font_->setOpacity(textOpacity_);
        int anchorX = x_;
        if (align_ == gfx::BitmapFont::kAlignCentre) anchorX = x_ + w_ / 2;
        if (align_ == gfx::BitmapFont::kAlignRight) anchorX = x_ + w_;
        int lineY = vcentre_ ? y_ + h_ / 2 - extra : y_ + lineHeight / 2;
        std::string_view rest = display_;
        while (true) {
            const std::size_t end = rest.find('\n');
            font_->drawText(rest.substr(0, end), anchorX, lineY, align_);
            if (end == std::string_view::npos) break;
            rest.remove_prefix(end + 1);
            lineY += lineHeight;
        }
        font_->setOpacity(1.0f);
    }

    surface_->resetClip();
}

}  // namespace modes

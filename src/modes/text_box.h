#pragma once

#include <cstddef>
#include <string>

namespace gfx {
class BitmapFont;
class Surface;
}  // namespace gfx

namespace modes {

// A rectangle on screen showing a word-wrapped message or a number that counts smoothly from
// one value to another (score read-out, hint panel, chain points, tally count-ups).
class TextBox {
public:
    TextBox(int x, int y, int w, int h, gfx::BitmapFont* font);

    void setPosition(int x, int y);
    void setTextOpacity(float a) { textOpacity_ = a; }
    void setFillOpacity(float a) { fillOpacity_ = a; }
    void alignCentre();
    void alignRight();
    void setVerticalCentre() { vcentre_ = true; }
    void setWrap(bool on);

    // printf-style; the result becomes the source text and is wrapped again.
    void setText(const char* format, ...) __attribute__((format(printf, 2, 3)));

    void startCount(int from, int to, float seconds);
    void countTo(int to, float seconds);
    void finishCount();

    int value() const { return static_cast<int>(value_); }
    bool isCounting() const { return counting_; }
    const std::string& text() const { return display_; }
    // Copies the shown text, cut to fit and always terminated.
    void copyText(char* dst, std::size_t capacity) const;

    // Advances a running count by dt seconds.
    void advance(float dt);
    // Advances a running count by dt seconds and draws the box.
    void draw(float dt);

    int x() const { return x_; }
    int y() const { return y_; }
    int w() const { return w_; }
    int h() const { return h_; }

private:
    void rewrap();
    void showThousands(int n);

    gfx::BitmapFont* font_;
    gfx::Surface* surface_;
    int align_ = 0;
    std::string source_;
    std::string display_;
    int fillColour_ = 0xFFFFFF;
    float fillOpacity_ = 1.0f;
    float textOpacity_ = 1.0f;
    float rate_ = 0.0f;
    float value_ = 0.0f;
    int target_ = 0;
    bool counting_ = false;
    bool wrap_ = false;
    bool vcentre_ = false;
    int x_, y_, w_, h_;
};

}  // namespace modes

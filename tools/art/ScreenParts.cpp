/*
 * Supplies the parts that the screens share: the sky, ropes, motion trails, the click caption and
 * the text styles. paintSky fills the whole canvas, so it has to come before anything else is
 * painted. The other drawing functions layer translucent or solid shapes over what is there, while
 * the style functions only build settings for the text calls.
 */
#include "ScreenParts.h"

#include "Palette.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// A small fixed pseudo-random sequence, so that every build draws the same stars.
struct Scatter {
    std::uint32_t state;
    float next() {
        // Unsigned overflow wraps, which the sequence relies on. The upper 24 bits fit a float
        // exactly, so the result is at least 0 and below 1.
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0f;
    }
};

} // namespace

void paintSky(Canvas& canvas, Colour top, Colour bottom, bool stars) {
    float w = static_cast<float>(canvas.width), h = static_cast<float>(canvas.height);
    fillRect(canvas, 0, 0, w, h, verticalGradient(0, top, h, bottom));
    glow(canvas, w * 0.2f, h * 0.25f, w * 0.45f, rgb(0x6a3cc8, 0.18f));
    glow(canvas, w * 0.85f, h * 0.7f, w * 0.4f, rgb(0x2a7ad0, 0.14f));
    if (!stars)
        return;
    Scatter random{20240611u};
    for (int i = 0; i < 140; ++i) {
        // Each star takes four numbers in a fixed order: x, y, size, opacity. One more or one
        // fewer draw would move all the stars after it.
        float x = random.next() * w, y = random.next() * h;
        float size = 0.6f + random.next() * 1.1f;
        fillCircle(canvas, x, y, size, solid(rgb(0xdfe6ff, 0.25f + 0.45f * random.next())));
    }
}

void drawRope(Canvas& canvas, const std::vector<Point>& points, float width, float opacity) {
    // Widest and faintest first, so the narrower strokes stay on top: a width of 6 gives strokes
    // of 18, 10.8, 6 and 2.1.
    strokePolyline(canvas, points, width * 3.0f, solid(fade(palette::rope, 0.12f * opacity)), 4);
    strokePolyline(canvas, points, width * 1.8f, solid(fade(palette::rope, 0.25f * opacity)), 2);
    strokePolyline(canvas, points, width, solid(fade(palette::rope, opacity)));
    strokePolyline(canvas, points, width * 0.35f, solid(fade(rgb(0xffb8f6), 0.8f * opacity)));
}

std::vector<Point> ropeCurve(Point a, Point b, float bend, int steps) {
    std::vector<Point> points;
    float dx = b.x - a.x, dy = b.y - a.y;
    float length = std::hypot(dx, dy);
    // Unit normal to the line; a and b must differ, or the length divides by zero.
    float nx = -dy / length, ny = dx / length;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        // One full sine wave makes an S: a bend of 30 swings 15 to one side at a quarter, crosses
        // the line halfway, and swings 15 back at three quarters.
        float side = bend * std::sin(t * 2.0f * 3.14159265f) * 0.5f;
        points.push_back(Point{a.x + dx * t + nx * side, a.y + dy * t + ny * side});
    }
    return points;
}

void drawTrail(Canvas& canvas, float cx, float cy, float r, float dx, float dy, Colour colour) {
    // Farthest ghost first, so nearer, stronger ones overlap it. They run from 0.6r at opacity
    // 0.04 to 0.9r at 0.13, behind the motion (dx, dy); the caller paints the ball itself.
    for (int i = 4; i >= 1; --i) {
        float t = i * 0.28f;
        fillCircle(canvas, cx - dx * t, cy - dy * t, r * (1.0f - 0.1f * i),
                   solid(fade(colour, 0.16f - 0.03f * i)));
    }
}

void drawClickCaption(Canvas& canvas, TextFont& font, const std::string& text, float cx,
                      float baseline) {
    const int size = 40;
    float half = textWidth(font, text, size) * 0.5f + 34.0f;
    // The box is 64 high, so the corner radius of 32 rounds its ends into half circles.
    float top = baseline - 44.0f, bottom = baseline + 20.0f;
    glow(canvas, cx, (top + bottom) * 0.5f, half + 40.0f, fade(palette::rope, 0.18f));
    fillRoundedRect(canvas, cx - half, top, cx + half, bottom, 32.0f,
                    verticalGradient(top, rgb(0xff5ae8), bottom, rgb(0xb0009e)));
    strokeRoundedRect(canvas, cx - half, top, cx + half, bottom, 32.0f, 2.5f,
                      solid(rgb(0xffc4f6, 0.9f)));
    TextStyle style;
    style.fill = solid(palette::textLight);
    style.shadow = rgb(0x3a0034, 0.8f);
    style.shadowDx = 2, style.shadowDy = 3, style.shadowBlur = 2;
    drawTextCentred(canvas, font, text, size, cx, baseline, style);
}

TextStyle headingStyle(float baseline, int size, Colour top, Colour bottom) {
    TextStyle style;
    // The gradient is fixed in picture coordinates, so the baseline must be the one the text is
    // drawn at.
    style.fill = verticalGradient(baseline - size * 0.75f, top, baseline, bottom);
    style.outline = palette::textShade;
    style.outlineWidth = std::max(3.0f, size * 0.035f);
    style.shadow = rgb(0x000000, 0.6f);
    // Integer division: size 72 gives 2, 3 and 2, and sizes under 20 give no shadow offset.
    style.shadowDx = size / 30, style.shadowDy = size / 20, style.shadowBlur = size / 25;
    return style;
}

// Nothing here depends on position, so one style suits any baseline; it is returned by value, and
// a caller may change its copy.
TextStyle bodyStyle() {
    TextStyle style;
    style.fill = solid(palette::textLight);
    style.outline = fade(palette::textShade, 0.85f);
    style.outlineWidth = 2.0f;
    style.shadow = rgb(0x000000, 0.5f);
    style.shadowDx = 1, style.shadowDy = 2, style.shadowBlur = 2;
    return style;
}

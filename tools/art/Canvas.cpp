/*
 * Holds the colour arithmetic and the pixel store beneath the drawing helpers. Paint arrives one
 * pixel at a time through blend and stays in floating point, so stacked faint layers are not
 * rounded in between. Only toRgba8 reduces the picture to bytes, so it belongs after all painting
 * and any multiplyAlpha.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

Colour rgb(std::uint32_t hex, float alpha) {
    return Colour{((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f,
                  (hex & 0xFF) / 255.0f, alpha};
}

Colour mix(const Colour& a, const Colour& b, float t) {
    return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                  a.a + (b.a - a.a) * t};
}

Colour fade(const Colour& c, float f) {
    return Colour{c.r, c.g, c.b, c.a * f};
}

Canvas::Canvas(int w, int h, Colour fill)
    : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

void Canvas::blend(int x, int y, const Colour& c, float coverage) {
    if (!contains(x, y))
        return;
    // Clamped here because fade and rgb accept any factor or opacity.
    float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (sa <= 0.0f)
        return;
    Colour& d = at(x, y);
    // Half-opaque paint on a solid pixel gives 0.5 + 1 * 0.5 = 1, each colour weighing half; on a
    // clear pixel the paint's colour is taken unchanged.
    float outA = sa + d.a * (1.0f - sa);
    if (outA <= 0.0f)
        return;
    // Straight-alpha "over": weight the destination colour by its own remaining share.
    float dw = d.a * (1.0f - sa);
    d.r = (c.r * sa + d.r * dw) / outA;
    d.g = (c.g * sa + d.g * dw) / outA;
    d.b = (c.b * sa + d.b * dw) / outA;
    d.a = outA;
}

void Canvas::multiplyAlpha(const std::vector<float>& keep) {
    for (size_t i = 0; i < pixels.size() && i < keep.size(); ++i)
        pixels[i].a *= keep[i];
}

namespace {

// 4 x 4 Bayer matrix, centred on zero, in units of one 8-bit step.
float ditherAt(int x, int y) {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // Runs from -0.46875 to +0.46875, under half a step, so a whole byte value survives, while
    // 100.3 becomes 101 at 5 pixels in 16.
    return (bayer[y & 3][x & 3] + 0.5f) / 16.0f - 0.5f;
}

std::uint8_t toByte(float v, float dither) {
    float scaled = std::clamp(v, 0.0f, 1.0f) * 255.0f + dither;
    return static_cast<std::uint8_t>(std::clamp(std::lround(scaled), 0L, 255L));
}

} // namespace

std::vector<std::uint8_t> Canvas::toRgba8() const {
    std::vector<std::uint8_t> out(pixels.size() * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Colour& c = at(x, y);
            // One offset serves all three channels, so the dither shifts brightness rather than
            // tint.
            float d = ditherAt(x, y);
            size_t i = (static_cast<size_t>(y) * width + x) * 4;
            out[i] = toByte(c.r, d);
            out[i + 1] = toByte(c.g, d);
            out[i + 2] = toByte(c.b, d);
            // Alpha is not dithered: fully clear and fully solid pixels must stay exact.
            out[i + 3] = toByte(c.a, 0.0f);
        }
    }
    return out;
}

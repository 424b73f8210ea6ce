// A picture being painted: floating-point RGBA pixels, top row first, straight (not
// premultiplied) alpha. Every drawing helper paints into one of these; the Targa writer
// turns it into bytes at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Colour {
    float r = 0, g = 0, b = 0, a = 1;
};

// Builds a colour from 0xRRGGBB and an opacity; the palette is written this way.
Colour rgb(std::uint32_t hex, float alpha = 1.0f);
// Linear blend: t = 0 gives a, t = 1 gives b (alpha included).
Colour mix(const Colour& a, const Colour& b, float t);
// The same colour with its alpha multiplied by f.
Colour fade(const Colour& c, float f);

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<Colour> pixels;

    // Makes a width x height picture filled with `fill`.
    Canvas(int w, int h, Colour fill = Colour{0, 0, 0, 0});

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Colour& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Colour& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    // Paints `c` over pixel (x, y) with "source over", its alpha scaled by `coverage`.
    // Pixels outside the picture are ignored, so shapes may overhang the edges.
    void blend(int x, int y, const Colour& c, float coverage);

    // Multiplies every pixel's alpha by the matching value of `keep` (same size), used
    // to cut a sprite to its circle after painting.
    void multiplyAlpha(const std::vector<float>& keep);

    // The picture as 8-bit RGBA, top row first. A small fixed dither breaks the bands
    // that smooth dark gradients would otherwise show.
    std::vector<std::uint8_t> toRgba8() const;
};

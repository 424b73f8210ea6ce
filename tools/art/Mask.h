// A grey coverage layer (0 = nothing, 1 = full). Text is set into a mask first, so that
// its outline (a dilation) and its shadow (a blur) can be made from the same shape before
// everything is painted onto the picture.
#pragma once

#include "Shapes.h"

#include <vector>

struct Mask {
    int width = 0;
    int height = 0;
    std::vector<float> values;

    Mask(int w, int h) : width(w), height(h), values(static_cast<size_t>(w) * h, 0.0f) {}

    float& at(int x, int y) { return values[static_cast<size_t>(y) * width + x]; }
    float get(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0.0f;
        return values[static_cast<size_t>(y) * width + x];
    }
};

// The mask grown by `radius` pixels in every direction, with a soft edge.
Mask dilate(const Mask& mask, float radius);
// The mask softened by about `radius` pixels (three box blurs, close to a Gaussian).
Mask blur(const Mask& mask, int radius);
// Paints through the mask, its pixel (0, 0) landing on picture pixel (left, top).
// `paint` is asked in picture coordinates, so gradients line up across layers.
void paintMask(Canvas& canvas, const Mask& mask, int left, int top, const Paint& paint);

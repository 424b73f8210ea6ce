#pragma once
#include "support/GlWindow.h"

#include <vector>

// Pixel checks of the play field in the real GL context. World to pixel: px = (x + 50) * k,
// py = y * k, k the stage's pixels per unit (stagePixelsPerUnit, play/World.h).

// A point of the field, in world units.
struct FieldPoint {
    double x, y;
};

// A convex shape drawn in one colour; corners in counter-clockwise order.
struct Layer {
    std::vector<FieldPoint> corners;
    Pixel colour;
};

Layer box(double x0, double y0, double x1, double y1, Pixel colour);

// Reads back the window over the world rectangle [x0, x1] x [y0, y1] and checks that every pixel
// whose centre lies at least marginPx inside the topmost layer covering it has that layer's
// colour, and every pixel at least marginPx outside all layers has the background colour.
// Pixels nearer than marginPx to any layer's edge are left alone (rasterisation rounding).
// Returns the number of pixels checked, so callers can see the region was not empty.
int expectLayers(const std::vector<Layer>& layers, Pixel background, double x0, double y0,
                 double x1, double y1, double marginPx = 1.0);

// Sets up drawing as the play frame has it, clears to the background colour and applies the
// camera view.
void beginFlatDrawing(float r, float g, float b);

constexpr Pixel pink{255, 0, 234, 255};
constexpr Pixel green{0, 255, 0, 255};
constexpr Pixel blue{0, 0, 255, 255};

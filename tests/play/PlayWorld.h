#pragma once
#include "play/Ball.h"
#include "play/Effects.h"
#include "play/WorldState.h"
#include "support/GlWindow.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Starts `world` as play begins (startWorld: a fresh World seeded with `seed`, the player's
// ball in place, Playing) with no enemies and no bonus due, and its effects going to a fresh
// sound log.
void resetPlayWorld(World& world, unsigned seed = 1);

// Every effect asked for since the last reset, in order.
const std::vector<SoundId>& playedSounds();
// For each of those effects, how many balls the field held when it was asked for.
const std::vector<size_t>& ballsAtEachSound();

// A ball of the given kind at (x, y) with velocity (vx, vy), appended to the world's ball field.
Ball* addBall(World& world, BallKind kind, float x, float y, float vx, float vy,
              float lifetime = -1);

// A stand-alone ball, as the rope code sees it.
Ball makeBall(float x, float y, float vx, float vy, float radius = 2);

// Each case plays a world of its own.
class PlayWorldTest : public ::testing::Test {
  protected:
    void SetUp() override { resetPlayWorld(world); }
    World world;
};

// ---- Pixel checks in the real GL context. World to pixel: px = (x + 50) * 10.24, py = y * 10.24.

struct WorldPoint {
    double x, y;
};

// A convex shape drawn in one colour; corners in counter-clockwise order.
struct Layer {
    std::vector<WorldPoint> corners;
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

/*
 * Builds a rope by walking from a random start along a heading that a random turn bends before
 * each segment. It draws x, y and heading, then one turn per segment, so a rope of 10 segments
 * takes 13 numbers. Changing that order or number changes the rope a seed gives.
 */
#include "support/RandomRope.h"

#include <cmath>

namespace {
constexpr double pi = 3.14159265358979323846;
constexpr float largestTurn = 0.6f; // radians between one segment and the next

bool insideInnerField(float x, float y) {
    return x >= innerFieldLeft && x <= innerFieldRight && y >= innerFieldBottom &&
           y <= innerFieldTop;
}
} // namespace

std::unique_ptr<Rope> wanderingRope(const RandomRange& random, int count, float step,
                                    float thickness) {
    std::unique_ptr<Rope> rope(new Rope());
    rope->setThickness(thickness);
    float x = random(innerFieldLeft, innerFieldRight);
    float y = random(innerFieldBottom, innerFieldTop);
    double heading = random(0, static_cast<float>(2 * pi));
    for (int i = 0; i < count; ++i) {
        heading += random(-largestTurn, largestTurn);
        float nx = static_cast<float>(x + std::cos(heading) * step);
        float ny = static_cast<float>(y + std::sin(heading) * step);
        if (!insideInnerField(nx, ny)) {
            // Turns half round and takes the step again from the same point. Later turns bend this
            // new heading.
            heading += pi;
            nx = static_cast<float>(x + std::cos(heading) * step);
            ny = static_cast<float>(y + std::sin(heading) * step);
        }
        // The first segment needs both its ends, later ones only their far end. A count of 0 adds
        // none.
        if (i == 0) {
            rope->addFirstSegment(x, y, nx, ny);
        } else {
            rope->addPoint(nx, ny);
        }
        x = nx;
        y = ny;
    }
    rope->updateLength();
    return rope;
}

#pragma once
#include "play/Rope.h"
#include "play/World.h"

#include <functional>
#include <memory>

// The field above the bottom strip, less a margin of 3 units on every side: where scenes built
// for tests and benchmarks put their balls and ropes, clear of the walls.
constexpr float innerFieldLeft = static_cast<float>(arenaLeft + 3);
constexpr float innerFieldRight = static_cast<float>(arenaRight - 3);
constexpr float innerFieldBottom = static_cast<float>(arenaBottom + stripHeight + 3);
constexpr float innerFieldTop = static_cast<float>(arenaTop - 3);

// A source of random floats: each call returns a value in [lo, hi).
using RandomRange = std::function<float(float lo, float hi)>;

// A rope as a hand lays one: `count` segments of `step` units from a random start in the inner
// field, each turned by up to 0.6 radians from the one before, and turned back where it would
// leave the inner field. The random numbers come in a fixed order, so the same source in the same
// state gives the same rope. The rope has the given thickness and its length summed; it is not
// added to the rope list.
std::unique_ptr<Rope> wanderingRope(const RandomRange& random, int count, float step,
                                    float thickness);

#pragma once
#include <cstdint>

// Small helpers shared by the camera, the balls and the ropes. Reals come in as float (but for
// distanceSquared) and are handed back at full precision; callers round when they store.

double degToRad(float deg);
double distanceSquared(double x1, double y1, double x2, double y2);
double length3(float x, float y, float z);
double dot3(float ax, float ay, float az, float bx, float by, float bz);

// Random draws. All three share the C library's generator, seeded from the clock by whichever
// of them runs first in the process and never again.
extern bool seedPending;
// The value the generator was last seeded with; a recorded game keeps it so that a replay
// draws the same sequence.
extern uint32_t randomSeed;

// Seeds the generator with this value now; later draws do not seed it again.
void seedRandom(uint32_t seed);

// rand() mod n for n > 0; 0 without drawing for n <= 0.
int randomInt(int n);
// One of 10000 evenly spaced values in [0, max).
double randomFloat(float max);
// One of 10000 evenly spaced values in [lo, hi).
double randomRange(float lo, float hi);

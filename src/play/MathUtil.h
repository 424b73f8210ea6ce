#pragma once
#include <cstdint>

// Small helpers shared by the camera, the balls and the ropes. Reals come in as float (but for
// distanceSquared) and are handed back at full precision; callers round when they store.

double degToRad(float deg);
double distanceSquared(double x1, double y1, double x2, double y2);
double length3(float x, float y, float z);
double dot3(float ax, float ay, float az, float bx, float by, float bz);

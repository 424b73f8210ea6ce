/*
 * Does the shared geometry in double: float arguments are widened before each product, so squares
 * do not round or overflow as floats would.
 */
#include "play/MathUtil.h"

#include <cmath>

double degToRad(float deg) {
    return deg * 0.017453292519943295;
}

// Leaves out the root, so compare it with a squared limit: (0, 0) to (3, 4) gives 25.
double distanceSquared(double x1, double y1, double x2, double y2) {
    const double dx = x1 - x2;
    const double dy = y1 - y2;
    return dx * dx + dy * dy;
}

double length3(float x, float y, float z) {
    return std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y +
                     static_cast<double>(z) * z);
}

double dot3(float ax, float ay, float az, float bx, float by, float bz) {
    return static_cast<double>(ax) * bx + static_cast<double>(ay) * by +
           static_cast<double>(az) * bz;
}

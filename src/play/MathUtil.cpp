#include "play/MathUtil.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

bool seedPending = true;
uint32_t randomSeed = 0;

void seedRandom(uint32_t seed) {
    seedPending = false;
    randomSeed = seed;
    std::srand(seed);
}

namespace {
// Single precision on purpose: draws are multiples of this float's exact value.
constexpr float randomStep = 0.0001f;

void seedOnce() {
    if (seedPending) {
        seedRandom(static_cast<uint32_t>(std::time(nullptr)));
    }
}
} // namespace

double degToRad(float deg) {
    return deg * 0.017453292519943295;
}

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

int randomInt(int n) {
    seedOnce();
    if (n <= 0) {
        return 0;
    }
    return std::rand() % n;
}

double randomFloat(float max) {
    seedOnce();
    const int k = std::rand() % 10000;
    return k * static_cast<double>(randomStep) * max;
}

double randomRange(float lo, float hi) {
    seedOnce();
    const int k = std::rand() % 10000;
    return (k * static_cast<double>(randomStep)) * (static_cast<double>(hi) - lo) + lo;
}

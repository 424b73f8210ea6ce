#include "play/Trig.h"

#include <cstdint>

namespace {
// 2 / pi, and pi / 2 in two parts: the first holds 33 bits, so n * quarterTurnHigh is exact for
// every n below 2^20, and the second is the rest.
constexpr double twoOverPi = 6.36619772367581382433e-01;
constexpr double quarterTurnHigh = 1.57079632673412561417e+00;
constexpr double quarterTurnLow = 6.07710050650619224932e-11;

// The reduced angle as a sum hi + lo with |hi + lo| <= pi / 4, and how many quarter turns were
// taken off.
struct Reduced {
    double hi;
    double lo;
    int32_t quarter;
};

Reduced reduce(double angle) {
    const double turns = angle * twoOverPi;
    // Rounds to the nearest whole number of quarter turns; the cast truncates towards zero.
    const int32_t n = static_cast<int32_t>(turns < 0 ? turns - 0.5 : turns + 0.5);
    const double r = angle - n * quarterTurnHigh;
    const double w = n * quarterTurnLow;
    Reduced out;
    out.hi = r - w;
    out.lo = (r - out.hi) - w;
    out.quarter = n;
    return out;
}

// sin(x + y) for |x + y| <= pi / 4, y a correction far below x.
double sineNear(double x, double y) {
    constexpr double s1 = -1.66666666666666324348e-01;
    constexpr double s2 = 8.33333333332248946124e-03;
    constexpr double s3 = -1.98412698298579493134e-04;
    constexpr double s4 = 2.75573137070700676789e-06;
    constexpr double s5 = -2.50507602534068634195e-08;
    constexpr double s6 = 1.58969099521155010221e-10;
    const double z = x * x;
    const double v = z * x;
    const double r = s2 + z * (s3 + z * (s4 + z * (s5 + z * s6)));
    return x - ((z * (0.5 * y - v * r) - y) - v * s1);
}

// cos(x + y) for |x + y| <= pi / 4, y a correction far below x.
double cosineNear(double x, double y) {
    constexpr double c1 = 4.16666666666666019037e-02;
    constexpr double c2 = -1.38888888888741095749e-03;
    constexpr double c3 = 2.48015872894767294178e-05;
    constexpr double c4 = -2.75573143513906633035e-07;
    constexpr double c5 = 2.08757232129817482790e-09;
    constexpr double c6 = -1.13596475577881948265e-11;
    const double z = x * x;
    const double r = z * (c1 + z * (c2 + z * (c3 + z * (c4 + z * (c5 + z * c6)))));
    const double hz = 0.5 * z;
    const double w = 1.0 - hz;
    return w + (((1.0 - w) - hz) + (z * r - x * y));
}
} // namespace

double cosine(double angle) {
    const Reduced a = reduce(angle);
    switch (a.quarter & 3) {
    case 0:
        return cosineNear(a.hi, a.lo);
    case 1:
        return -sineNear(a.hi, a.lo);
    case 2:
        return -cosineNear(a.hi, a.lo);
    default:
        return sineNear(a.hi, a.lo);
    }
}

double sine(double angle) {
    const Reduced a = reduce(angle);
    switch (a.quarter & 3) {
    case 0:
        return sineNear(a.hi, a.lo);
    case 1:
        return cosineNear(a.hi, a.lo);
    case 2:
        return -sineNear(a.hi, a.lo);
    default:
        return -cosineNear(a.hi, a.lo);
    }
}

double tangent(double angle) {
    return sine(angle) / cosine(angle);
}

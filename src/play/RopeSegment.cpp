#include "play/RopeSegment.h"

#include "play/Ball.h"
#include "play/MathUtil.h"

#include <cfloat>
#include <cmath>

namespace {
constexpr double pushClearance = 0.1; // gap left between the ball and the line
constexpr double axisThreshold = 0.98;

bool between(double v, double a, double b) {
    return (a <= v && v <= b) || (b <= v && v <= a);
}

double square(double v) {
    return v * v;
}

// A velocity component rounded to float. Reflections keep the speed, so only absurd speeds
// near the float limit can overflow; those are held at the largest finite value.
float velocityComponent(double v) {
    if (v > FLT_MAX) {
        return FLT_MAX;
    }
    if (v < -FLT_MAX) {
        return -FLT_MAX;
    }
    return static_cast<float>(v);
}

struct Foot {
    double x, y;
};

// The foot of the perpendicular from (cx, cy) to the infinite line through a sloped segment.
Foot slopedFoot(const RopeSegment& s, double cx, double cy) {
    const double m = (static_cast<double>(s.y2) - s.y1) / (static_cast<double>(s.x2) - s.x1);
    const double n = -1 / m;
    const double c = s.y1 - m * s.x1;
    const double t = (cy - n * cx - c) / (m - n);
    return {t, m * t + c};
}
} // namespace

void RopeSegment::recompute() {
    length = static_cast<float>(length3(x2 - x1, y2 - y1, 0));
    if (x2 != x1) {
        const double inverse = 1 / static_cast<double>(length);
        dirX = static_cast<float>((static_cast<double>(x2) - x1) * inverse);
        dirY = static_cast<float>((static_cast<double>(y2) - y1) * inverse);
    } else {
        dirX = 0;
        dirY = y2 > y1 ? 1.0f : -1.0f;
    }
}

float RopeSegment::penetration(const Ball& ball) const {
    const double cx = ball.getX();
    const double cy = ball.getY();
    const double r = ball.getRadius();

    // No point of the segment can be within r when the first end is beyond r + length.
    const double d1 = square(x1 - cx) + square(y1 - cy);
    if (d1 > square(r + length)) {
        return -1;
    }
    if (d1 <= r * r) {
        return static_cast<float>(r - std::sqrt(d1));
    }
    const double d2 = square(x2 - cx) + square(y2 - cy);
    if (d2 <= r * r) {
        return static_cast<float>(r - std::sqrt(d2));
    }

    if (x1 == x2) {
        const double away = std::fabs(x1 - cx);
        if (between(cy, y1, y2) && away <= r) {
            return static_cast<float>(r - away);
        }
        return -1;
    }
    if (y1 == y2) {
        const double away = std::fabs(y1 - cy);
        if (between(cx, x1, x2) && away <= r) {
            return static_cast<float>(r - away);
        }
        return -1;
    }

    const Foot foot = slopedFoot(*this, cx, cy);
    const double d = square(foot.x - cx) + square(foot.y - cy);
    if (d > r * r) {
        return -1;
    }
    if (between(foot.y, y1, y2)) {
        return static_cast<float>(r - std::sqrt(d));
    }
    return -1;
}

void RopeSegment::pushOut(Ball& ball, float dt) const {
    const double cx = ball.getX();
    const double cy = ball.getY();
    const double r = ball.getRadius();

    Foot foot{cx, cy};
    if (x1 == x2) {
        foot = {x1, cy};
    } else if (y1 == y2) {
        foot = {cx, y1};
    } else {
        foot = slopedFoot(*this, cx, cy);
    }

    const float deltaX = static_cast<float>(foot.x - cx);
    const float deltaY = static_cast<float>(foot.y - cy);
    const double dist = length3(deltaX, deltaY, 0);
    if (dist == 0) {
        return; // the centre is on the line: there is no side to push towards
    }
    const double s =
        dot3(deltaX, deltaY, 0, static_cast<float>(static_cast<double>(ball.getVx()) * dt),
             static_cast<float>(static_cast<double>(ball.getVy()) * dt), 0);

    double newX;
    double newY;
    if (s >= 0) {
        // Moving towards the line (or along it): back off on the ball's own side.
        const double k = r - dist + pushClearance;
        newX = cx - (deltaX / dist) * k;
        newY = cy - (deltaY / dist) * k;
    } else {
        // Already moving away: carry it through to the side it is heading for.
        const double k = r + dist + pushClearance;
        newX = cx + (deltaX / dist) * k;
        newY = cy + (deltaY / dist) * k;
    }
    ball.setX(static_cast<float>(newX));
    ball.setY(static_cast<float>(newY));
}

bool RopeSegment::bounce(Ball& ball, float dt) const {
    if (penetration(ball) == -1) {
        return false;
    }
    pushOut(ball, dt);

    const float vx = ball.getVx();
    const float vy = ball.getVy();
    const float speed = ball.getSpeed();
    if (!(speed > 0)) {
        return true; // a ball at rest has no velocity to turn; it stays at rest
    }

    // Absolute values per component, not the absolute dot product: a ball moving along the
    // axis in either sense counts.
    const double a =
        dot3(std::fabs(vx / speed), std::fabs(vy / speed), 0, std::fabs(dirX), std::fabs(dirY), 0);
    if (a > axisThreshold) {
        const double d = static_cast<double>(vx) * dirX + static_cast<double>(vy) * dirY;
        ball.setVx(velocityComponent(vx - 2 * d * dirX));
        ball.setVy(velocityComponent(vy - 2 * d * dirY));
    } else {
        const double e = static_cast<double>(vx) * dirY - static_cast<double>(vy) * dirX;
        ball.setVx(velocityComponent(vx - 2 * e * dirY));
        ball.setVy(velocityComponent(vy + 2 * e * dirX));
    }
    return true;
}

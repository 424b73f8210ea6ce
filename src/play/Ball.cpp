#include "play/Ball.h"

#include "play/MathUtil.h"
#include "play/Random.h"
#include "play/Trig.h"

#include <cmath>

namespace {
constexpr float blinkPeriod = 0.1f;
constexpr float blinkWindow = 5; // a bonus blinks while less than this is left
} // namespace

void Ball::setVx(float v) {
    vx = v;
    speed =
        static_cast<float>(std::sqrt(static_cast<double>(vy) * vy + static_cast<double>(v) * v));
}

void Ball::setVy(float v) {
    vy = v;
    speed =
        static_cast<float>(std::sqrt(static_cast<double>(vx) * vx + static_cast<double>(v) * v));
}

void Ball::update(float dt) {
    x = static_cast<float>(x + static_cast<double>(vx) * dt);
    y = static_cast<float>(y + static_cast<double>(vy) * dt);
    if (lifetime > 0) {
        lifetime = static_cast<float>(static_cast<double>(lifetime) - dt);
        if (lifetime < blinkWindow) {
            // The reload does not subtract this frame's dt, so each alpha holds one frame
            // longer than the timer alone would say.
            if (blinkTimer <= 0) {
                blinkTimer = blinkPeriod;
                alpha = std::fabs(alpha - 1);
            } else {
                blinkTimer = static_cast<float>(static_cast<double>(blinkTimer) - dt);
            }
        }
    }
}

std::unique_ptr<Ball> spawnBall(Random& random) {
    // The three random numbers come first, in this order, so a run's random sequence is fixed.
    const int corner = random.below(4);
    const float degrees = static_cast<float>(random.upTo(360));
    const float heading = static_cast<float>(degToRad(degrees));
    const float speed = static_cast<float>(random.between(20, 35));

    std::unique_ptr<Ball> ball(new Ball());
    ball->setX(corner >= 2 ? 25.0f : -25.0f);
    ball->setY(corner == 0 || corner == 2 ? 18.75f : 56.25f);
    ball->setVx(static_cast<float>(cosine(heading) * speed));
    ball->setVy(static_cast<float>(sine(heading) * speed));
    return ball;
}

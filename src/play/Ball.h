#pragma once
#include <cstdint>
#include <memory>

class Random;

// What a ball is.
enum BallKind : int32_t {
    Player = 0,
    Enemy = 1,
    Bonus = 2,
};

// A round sprite that flies in a straight line until something changes its velocity. A bonus
// also counts down its lifetime and blinks through its last 5 seconds.
class Ball {
  public:
    float x = 0; // centre, world units
    float y = 0;
    float vx = 0; // velocity, units per second
    float vy = 0;
    float radius = 2;
    BallKind kind = Player;  // every creator sets the real kind before the ball is used
    float lifetime = -1;     // seconds left for a bonus; -1 for balls that never expire
    float speed = 0;         // length of the velocity, kept by setVx and setVy
    float blinkTimer = 0.1f; // seconds to the next blink while the lifetime runs out
    float alpha = 1;         // sprite opacity, 1 or 0

    // Hands every field above to visit, in order: the one list the state hash and its tests
    // walk.
    template <typename Self, typename Visit> static void eachField(Self& b, Visit&& visit) {
        visit(b.x);
        visit(b.y);
        visit(b.vx);
        visit(b.vy);
        visit(b.radius);
        visit(b.kind);
        visit(b.lifetime);
        visit(b.speed);
        visit(b.blinkTimer);
        visit(b.alpha);
    }

    float getX() const { return x; }
    float getY() const { return y; }
    float getVx() const { return vx; }
    float getVy() const { return vy; }
    float getRadius() const { return radius; }
    BallKind getKind() const { return kind; }
    float getLifetime() const { return lifetime; }
    float getSpeed() const { return speed; }

    void setX(float v) { x = v; }
    void setY(float v) { y = v; }
    void setRadius(float v) { radius = v; }
    void setKind(BallKind v) { kind = v; }
    void setLifetime(float v) { lifetime = v; }
    // The only ways to change the velocity; both recompute speed.
    void setVx(float v);
    void setVy(float v);

    // Moves the ball by one frame of dt seconds and runs a bonus's expiry blink.
    void update(float dt);
};

// A new ball at one of the four spawn points, heading anywhere at 20 to 35 units per second.
// Its kind is not set yet and its lifetime is -1. Takes three numbers from `random`, in a fixed
// order.
std::unique_ptr<Ball> spawnBall(Random& random);

#pragma once
#include "play/Ball.h"
#include "play/Effects.h"

#include <cstdint>
#include <memory>
#include <vector>

class Random;
class RopeList;

// The points a bonus scores when it touches the player's ball.
constexpr int32_t bonusPoints = 200;

// What one frame of the field did beyond its balls, for the world to follow up.
struct FieldFrame {
    int32_t points = 0;     // scored by bonuses the player's ball touched
    bool playerHit = false; // an enemy reached the player's ball: the game is over
};

// Every ball in play and the rules that concern balls: movement, rope and wall bounces, the
// player's contact with enemies and bonuses, bonus expiry and the timer that brings bonuses.
class BallField {
  public:
    // Enemies and bonuses in the order they were added; never the player's ball.
    std::vector<std::unique_ptr<Ball>> balls;
    Ball player;          // sits still in the middle of the field
    float bonusTimer = 0; // seconds to the next bonus; first set by placeBalls

    // Hands every field above to visit, in order.
    template <typename Self, typename Visit> static void eachField(Self& f, Visit&& visit) {
        visit(f.balls);
        visit(f.player);
        visit(f.bonusTimer);
    }

    // The field as a game starts: no balls but two new enemies, the player's ball in place and
    // the first bonus delay picked. The delay is the generator's first number after its seeding.
    // No OpenGL.
    void placeBalls(Random& random);

    // One play frame of dt seconds: moves each ball, lets the ropes and walls turn it, tests it
    // against the player's ball, then runs the bonus timer. An enemy reaching the player ends
    // this update at once. Effects go to `effects`.
    FieldFrame update(float dt, const RopeList& ropes, Random& random, EffectListener effects);

    // Appends a heap ball and owns it.
    void add(std::unique_ptr<Ball> ball);
    // Destroys the first entry that is this very ball; the rest keep their order. A ball not
    // in the list changes nothing.
    void remove(const Ball* ball);
};

#pragma once
#include "play/Ball.h"
#include "play/WorldState.h"

#include <gtest/gtest.h>
#include <vector>

class Rope;

// What the soak counts over the whole run.
struct SoakTally {
    long frames = 0;
    long gameOvers = 0;
    long ropesCommitted = 0;
    long ropesVanished = 0;
    long enemiesSpawned = 0;
    long bonusesSpawned = 0;
    long bonusesCollected = 0;
    long bonusesExpired = 0;
    long ropeBounces = 0;
    size_t mostBalls = 0;
    size_t mostRopes = 0;
    double largestSpeedDrift = 0; // relative to the ball's speed at its spawn
};

// Keeps a copy of the world as it stood after the last check and, after each phase of a frame,
// checks the world against it by the rules of play: what may have moved, what may have come or
// gone, and what every number must now be. Reads the world it watches; changes nothing but
// where its effects go: the effects played in between say what happened.
class WorldLedger {
  public:
    // Starts listening to the world's effects and takes the world as it stands.
    explicit WorldLedger(World& world);
    ~WorldLedger();

    // After the mouse events between two frames: ropes may have been committed, ink added and
    // enemies spawned for it; nothing else may change.
    ::testing::AssertionResult checkInput();
    // After the world's step of one frame of dt seconds (the balls, then the ropes).
    ::testing::AssertionResult checkFrame(float dt);

    const SoakTally& tally() const { return counts; }

  private:
    struct BallCopy {
        const Ball* ball;
        BallKind kind;
        float x, y, vx, vy, speed, lifetime, radius;
        float spawnSpeed;
    };
    struct RopeCopy {
        const Rope* rope;
        float thickness;
        int frames; // frames it has been in the list
    };

    ::testing::AssertionResult checkBall(const Ball& ball, const BallCopy& before, float dt);

    World& world;
    std::vector<BallCopy> balls;
    std::vector<RopeCopy> ropes;
    float ink = 0;
    float bonusTimer = 0;
    int points = 0;
    SoakTally counts;
};

/*
 * Builds the worlds and balls that the play tests start from and logs each sound a world asks for.
 * The log lives in file-wide variables and follows only the world reset last, so a second reset
 * empties what the first one gathered.
 */
#include "play/PlayWorld.h"

#include "play/BallField.h"
#include "play/GameState.h"
#include "play/WorldReset.h"

namespace {
std::vector<SoundId> soundLog;
std::vector<size_t> ballCountLog;
const World* loggedWorld = nullptr; // the world whose effects the log takes

// Counts the balls at the moment of the call, which shows whether a sound came before its ball.
void recordSound(SoundId id) {
    soundLog.push_back(id);
    ballCountLog.push_back(loggedWorld->ballField.balls.size());
}
} // namespace

void resetPlayWorld(World& world, unsigned seed) {
    startWorld(world, seed);
    world.ballField.balls.clear();     // each test adds the balls it needs
    world.ballField.bonusTimer = 1000; // far away unless a test wants a bonus
    world.random.reseed(seed);
    soundLog.clear();
    ballCountLog.clear();
    loggedWorld = &world;
    world.effects = recordSound;
}

const std::vector<SoundId>& playedSounds() {
    return soundLog;
}

const std::vector<size_t>& ballsAtEachSound() {
    return ballCountLog;
}

Ball* addBall(World& world, BallKind kind, float x, float y, float vx, float vy, float lifetime) {
    std::unique_ptr<Ball> ball(new Ball());
    ball->setKind(kind);
    ball->setX(x);
    ball->setY(y);
    ball->setVx(vx);
    ball->setVy(vy);
    ball->setLifetime(lifetime);
    // Taken before the move empties ball; the field then owns the object.
    Ball* raw = ball.get();
    world.ballField.add(std::move(ball));
    return raw;
}

Ball makeBall(float x, float y, float vx, float vy, float radius) {
    Ball ball;
    ball.setKind(Enemy);
    ball.setX(x);
    ball.setY(y);
    ball.setVx(vx);
    ball.setVy(vy);
    ball.setRadius(radius);
    return ball;
}

#include "PlayScene.h"

#include "play/WorldFields.h"

#include "play/BallField.h"
#include "play/GameState.h"
#include "play/Rope.h"
#include "play/WorldReset.h"
#include "play/WorldState.h"
#include "support/RandomRope.h"
#include "text/Score.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>

namespace {
constexpr float ropeStep = 40.0f / 14; // a rope of 14 segments is 40 long
constexpr float freshThickness = 1.5f;
constexpr double pi = 3.14159265358979323846;

struct SceneRandom {
    std::mt19937 engine;
    explicit SceneRandom(uint32_t seed) : engine(seed) {}
    float range(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(engine);
    }
};

// Far enough from the player's ball that no ball reaches it within a few frames.
bool clearOfPlayer(const Ball& player, float x, float y) {
    const float dx = x - player.getX();
    const float dy = y - player.getY();
    return dx * dx + dy * dy > 12 * 12;
}

void addBall(BallField& ballField, SceneRandom& random, BallKind kind) {
    const Ball& player = ballField.player;
    float x;
    float y;
    do {
        x = random.range(innerFieldLeft, innerFieldRight);
        y = random.range(innerFieldBottom, innerFieldTop);
    } while (!clearOfPlayer(player, x, y));
    const double heading = random.range(0, static_cast<float>(2 * pi));
    const float speed = random.range(20, 35);

    std::unique_ptr<Ball> ball(new Ball());
    ball->setKind(kind);
    ball->setX(x);
    ball->setY(y);
    ball->setVx(static_cast<float>(std::cos(heading) * speed));
    ball->setVy(static_cast<float>(std::sin(heading) * speed));
    if (kind == Bonus) {
        ball->setLifetime(10); // well before its blinking starts
    }
    ballField.add(std::move(ball));
}

// A rope of `count` steps as the rope drag makes them.
void addRope(RopeList& ropeList, SceneRandom& random, int count, float thickness) {
    const RandomRange range = [&random](float lo, float hi) { return random.range(lo, hi); };
    ropeList.add(wanderingRope(range, count, ropeStep, thickness));
}
} // namespace

void buildPlayScene(World& world, const SceneSize& size, uint32_t seed) {
    SceneRandom random(seed);
    startWorld(world, seed);           // a fresh world in play, as a game begins
    world.ballField.balls.clear();     // the scene's own balls instead of the two starting enemies
    world.ballField.bonusTimer = 1000; // no new bonus while measuring

    // Enemies and bonuses mixed, as the game adds them over time.
    const int total = size.enemies + size.bonuses;
    for (int i = 0; i < total; ++i) {
        const bool bonus = (i * size.bonuses) / total != ((i + 1) * size.bonuses) / total;
        addBall(world.ballField, random, bonus ? Bonus : Enemy);
    }

    const int ropes = (size.segments + size.segmentsPerRope - 1) / size.segmentsPerRope;
    for (int r = 0; r < ropes; ++r) {
        const int count = std::min(size.segmentsPerRope, size.segments - r * size.segmentsPerRope);
        // Oldest first: the oldest is nearly gone, the newest just laid.
        const float age = ropes > 1 ? static_cast<float>(r + 1) / ropes : 1.0f;
        const float thickness = size.ropeThickness > 0 ? size.ropeThickness : freshThickness * age;
        addRope(world.ropeList, random, count, thickness);
    }
}

SceneSnapshot takeSnapshot(const World& world) {
    SceneSnapshot snapshot;
    walkFields(
        world,
        [&snapshot](const auto& value) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
            snapshot.values.insert(snapshot.values.end(), bytes, bytes + sizeof value);
        },
        [&snapshot](size_t count, bool) { snapshot.shape.push_back(count); });
    return snapshot;
}

bool restoreSnapshot(World& world, const SceneSnapshot& snapshot) {
    size_t valueAt = 0;
    size_t shapeAt = 0;
    bool same = true;
    walkFields(
        world,
        [&](auto& value) {
            if (same && valueAt + sizeof value <= snapshot.values.size()) {
                std::memcpy(&value, snapshot.values.data() + valueAt, sizeof value);
            }
            valueAt += sizeof value;
        },
        [&](size_t count, bool) {
            same = same && shapeAt < snapshot.shape.size() && snapshot.shape[shapeAt] == count;
            ++shapeAt;
        });
    return same && valueAt == snapshot.values.size() && shapeAt == snapshot.shape.size();
}

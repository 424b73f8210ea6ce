// The world update of one play frame (playFrame: the ball field, then the rope list) as the
// numbers of balls and rope segments grow. No drawing.
#include "PlayScene.h"

#include "app/LiveWorld.h"
#include "play/BallField.h"
#include "play/GameState.h"
#include "replay/PlayFrame.h"

#include <benchmark/benchmark.h>
#include <limits>

namespace {

// Timed by CPU time: the update is the work of one thread, and CPU time leaves out the moments
// another process held the core, which on a shared machine would swamp the small sizes.
//
// The balls run free for as long as the benchmark lasts, so they must not end the game: the
// player's ball is set far outside the field for the measurement. Its contact test still runs
// for every ball. Ropes are thick enough not to vanish; thickness plays no part in collision.
void WorldUpdate(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    const int segments = static_cast<int>(state.range(1));
    SceneSize size;
    size.enemies = balls;
    size.bonuses = 0;
    size.segments = segments;
    size.ropeThickness = 1e6f;
    World& world = liveWorld();
    buildPlayScene(world, size);
    BallField& ballField = world.ballField;

    const Ball player = ballField.player;
    ballField.player.setY(-1000);
    world.gameState = Playing;
    ballField.bonusTimer = std::numeric_limits<float>::max(); // no bonus in any number of frames
    for (auto _ : state) {
        playFrame(world, 16);
    }
    ballField.player = player;
    if (world.gameState != Playing || static_cast<int>(ballField.balls.size()) != balls) {
        state.SkipWithError("the field changed: the measurement is void");
    }
    state.counters["balls"] = balls;
    state.counters["segments"] = segments;
}

void worldSizes(benchmark::internal::Benchmark* b) {
    for (int balls : {2, 10, 50, 100, 500}) {
        for (int segments : {0, 10, 100, 280, 1000}) {
            b->Args({balls, segments});
        }
    }
}
BENCHMARK(WorldUpdate)
    ->ArgNames({"balls", "segments"})
    ->Apply(worldSizes)
    ->MinTime(0.1)
    ->Unit(benchmark::kMicrosecond);

} // namespace

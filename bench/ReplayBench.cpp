// Verifying a kept game: the longest of a hundred scripted games at sixty frames a second
// (about 100 s of play: a scripted hand's game rarely lasts longer, since the ink it draws
// brings enemies), recorded, written in the replay format, then read and re-run as
// `zorvane --verify` does. The re-run's time is held against the game's own playing time.
#include "replay/ReplayGames.h"

#include "replay/ReplayFile.h"
#include "replay/ReplayRun.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr unsigned hands = 100;

void VerifyKeptGame(benchmark::State& state) {
    const Recording longest = longestScriptedGame(hands);
    const Recording* game = &longest;
    if (game->frameCount() == 0) {
        state.SkipWithError("no scripted game ended");
        return;
    }
    const std::vector<uint8_t> bytes = encodeReplay(*game);
    const double seconds = playingSeconds(*game);
    for (auto _ : state) {
        if (!verifyReplay(checkReplay(bytes)).matches) {
            state.SkipWithError("the kept game did not verify");
            break;
        }
    }
    state.counters["play_s"] = seconds;
    state.counters["frames"] = game->frameCount();
    state.counters["replay_bytes"] = static_cast<double>(bytes.size());
    state.counters["replay_bytes_per_minute"] = bytes.size() / (seconds / 60);
}
BENCHMARK(VerifyKeptGame)->MinTime(1.0)->Unit(benchmark::kMillisecond);

} // namespace

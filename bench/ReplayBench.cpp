// Verifying a kept game: the longest of a hundred scripted games at sixty frames a second
// (about 100 s of play: a scripted hand's game rarely lasts longer, since the ink it lays
// brings enemies), recorded, written in the replay format, then read and re-run as
// `zorvane --verify` does. The re-run's time is held against the game's own playing time.
#include "replay/ReplayGames.h"

#include "replay/ReplayFile.h"
#include "replay/ReplayRun.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The costliest replay a game's playing time allows: the same longest game with 20 frames a
// millisecond (19 of every 20 of 0 ms) and ten thousand pointer movements that lay nothing,
// true in every hash. Its verification is held against its playing time, as the kept game's
// is, and its memory against its file: a fresh process reads the file and re-runs it as
// `zorvane --verify FILE` does, and its peak resident set above what it had before is
// reported per byte of the file.
void VerifyDensestReplay(benchmark::State& state) {
    const Recording dense = densest(longestScriptedGame(hands));
    const std::vector<uint8_t> bytes = encodeReplay(dense);
    const double seconds = playingSeconds(dense);
    for (auto _ : state) {
        if (!verifyReplay(checkReplay(bytes)).matches) {
            state.SkipWithError("the densest replay did not verify");
            break;
        }
    }
    char path[] = "/tmp/zorvane-densest-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        state.SkipWithError("cannot write the densest replay");
        return;
    }
    close(fd);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        state.SkipWithError("no pipe");
        return;
    }
    const pid_t child = fork();
    if (child == 0) {
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        const bool matches = verifyReplay(readCheckedReplayFile(path)).matches;
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        const long grown = matches ? (after.ru_maxrss - before.ru_maxrss) * 1024 : -1;
        const ssize_t sent = write(pipeFds[1], &grown, sizeof grown);
        _exit(sent == sizeof grown ? 0 : 1);
    }
    long grown = -1;
    const ssize_t got = read(pipeFds[0], &grown, sizeof grown);
    close(pipeFds[0]);
    close(pipeFds[1]);
    waitpid(child, nullptr, 0);
    unlink(path);
    if (got != sizeof grown || grown < 0) {
        state.SkipWithError("the fresh process did not verify the densest replay");
        return;
    }
    state.counters["play_s"] = seconds;
    state.counters["frames"] = dense.frameCount();
    state.counters["events"] = static_cast<double>(dense.events.size());
    state.counters["replay_bytes"] = static_cast<double>(bytes.size());
    state.counters["verify_peak_grown_bytes"] = static_cast<double>(grown);
}
BENCHMARK(VerifyDensestReplay)->MinTime(1.0)->Unit(benchmark::kMillisecond);

} // namespace

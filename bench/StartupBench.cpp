// What the whole of start-up costs: Game::start, measured in fresh processes.
#include "Timing.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct ProbeResult {
    double seconds = -1;    // by the clock; negative when the probe failed
    double cpuSeconds = -1; // CPU time of the whole process
};

// Runs the probe once and returns what its Game::start took.
ProbeResult probeStartup() {
    int out[2];
    if (pipe(out) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    char probe[] = ZORVANE_STARTUP_PROBE;
    char* argv[] = {probe, nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, probe, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return {};
    }

    char text[64] = {};
    size_t got = 0;
    ssize_t n;
    while (got < sizeof text - 1 && (n = read(out[0], text + got, sizeof text - 1 - got)) > 0) {
        got += static_cast<size_t>(n);
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || got == 0) {
        return {};
    }
    char* rest = nullptr;
    ProbeResult result;
    result.seconds = std::strtod(text, &rest) * 1e-9;
    result.cpuSeconds = std::strtod(rest, nullptr) * 1e-9;
    return result;
}

// The whole of Game::start with the real assets, in a fresh process each time, as a player's
// start-up is: pictures decoded and uploaded, font set up, ball field, sound bank and music.
// The time is the probe's own measurement of Game::start; the process start around it is not
// counted. The CPU time beside it is what start-up costs when no other process wants the
// cores, which on a shared machine the clock time is not.
void Startup(benchmark::State& state) {
    std::vector<double> cpu;
    for (auto _ : state) {
        const ProbeResult probe = probeStartup();
        if (probe.seconds < 0) {
            state.SkipWithError("the start-up probe failed");
            break;
        }
        state.SetIterationTime(probe.seconds);
        cpu.push_back(probe.cpuSeconds);
    }
    state.counters["cpu_ms"] = medianOf(cpu) * 1e3;
}
BENCHMARK(Startup)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);

} // namespace

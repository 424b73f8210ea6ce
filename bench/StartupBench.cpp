// What the whole of start-up costs: Game::start, measured in fresh processes.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Runs the probe once and returns the seconds its Game::start took, or a negative value.
double probeStartup() {
    int out[2];
    if (pipe(out) != 0) {
        return -1;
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
        return -1;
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
        return -1;
    }
    return std::strtod(text, nullptr) * 1e-9;
}

// The whole of Game::start with the real assets, in a fresh process each time, as a player's
// start-up is: pictures decoded and uploaded, font set up, ball field, sound bank and music.
// The time is the probe's own measurement of Game::start; the process start around it is not
// counted.
void Startup(benchmark::State& state) {
    for (auto _ : state) {
        const double seconds = probeStartup();
        if (seconds < 0) {
            state.SkipWithError("the start-up probe failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(Startup)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);

} // namespace

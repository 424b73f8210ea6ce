// What keeping a window going costs the machine: processor seconds per minute, measured on
// whole programs running on one X server, one at a time, turn about (who goes first changes
// each turn):
//   - the game's title, a screen that never changes;
//   - the game in play, a recorded game shown with `--replay` (the world's rules and the whole
//     play frame, at the recorded pace, so no load can end it early);
//   - the paced floor (zorvane_paced_floor): one full-window textured quad of the game's size at
//     the screen's rate, the least such a window costs;
//   - icebreaker, Debian's small SDL arcade game, playing on the same server;
//   - with ZORVANE_COST_BASELINE naming another build's game executable (an earlier commit's),
//     that build's title too, so a change to the still screen's cost shows in one run.
// Each program is started, given time to finish starting, then measured over a window of the
// wall clock, from the scheduler's count of every one of its threads' time. The sound thread's
// part and the memory in RAM at the window's end are noted too: a still screen draws no frame,
// and what it costs is mostly the music's mixing.
#include "Processes.h"
#include "Timing.h"
#include "replay/ReplayGames.h"

#include "files/Files.h"
#include "replay/ReplayFile.h"

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double settleNs = 2.5e9;   // start-up done: pictures, sound device, music
constexpr double measureNs = 4e9;    // the window over which the time is counted
constexpr double giveUpNs = 30e9;    // a program that shows no window for this long has failed
constexpr double screenRate = 60;    // Xvfb's screen names no refresh rate; 60 Hz is the rule then
constexpr unsigned replayHands = 10; // the longest of these scripted games is the one shown

int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

// Whether a top-level window is viewable on the server: the program alone on it has shown its
// window.
bool windowShown(Display* display) {
    Window root = DefaultRootWindow(display);
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    bool shown = false;
    if (XQueryTree(display, root, &root, &parent, &children, &count) != 0) {
        for (unsigned i = 0; i < count && !shown; ++i) {
            XWindowAttributes a;
            shown = XGetWindowAttributes(display, children[i], &a) != 0 &&
                    a.map_state == IsViewable && a.width > 100;
        }
        XFree(children);
    }
    return shown;
}

struct Program {
    std::vector<std::string> argv;
    std::vector<std::string> environment; // NAME=value, on top of this process's own
};

struct Measured {
    double cpuNs = -1;         // processor time over the window
    double soundCpuNs = 0;     // of which SDL's sound thread's
    double wallNs = 0;         // the window's length by the clock
    double frames = -1;        // frames drawn in the window, for a program that says
    double residentBytes = -1; // memory in RAM at the window's end
    std::string problem;
};

constexpr const char* soundThread = "SDLAudio";

// Reads "frames N" from the paced floor's output after asking for it (SIGUSR1).
double framesSoFar(pid_t pid, int from) {
    kill(pid, SIGUSR1);
    std::string text;
    const long long start = monotonicNs();
    while (text.find('\n') == std::string::npos && monotonicNs() - start < 2000000000LL) {
        pollfd ready{from, POLLIN, 0};
        if (poll(&ready, 1, 100) > 0) {
            char buffer[64];
            const ssize_t n = read(from, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            text.append(buffer, static_cast<size_t>(n));
        }
    }
    long frames = -1;
    return std::sscanf(text.c_str(), "frames %ld", &frames) == 1 ? static_cast<double>(frames) : -1;
}

// Starts the program on the server, waits for its window, lets it settle and counts its
// processor time over the window; then ends it.
Measured measure(const Program& program, const std::string& display, bool saysFrames) {
    Measured result;
    // A busy server may keep a new client waiting: a few tries before giving up.
    Display* watcher = XOpenDisplay(display.c_str());
    for (int tries = 1; watcher == nullptr && tries < 20; ++tries) {
        sleepNs(250000000);
        watcher = XOpenDisplay(display.c_str());
    }
    if (watcher == nullptr) {
        result.problem = "cannot open the X server";
        return result;
    }
    XSetErrorHandler(ignoreXError);
    Environment environment(display, program.environment);
    std::vector<char*> argv;
    for (const std::string& a : program.argv) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) {
        XCloseDisplay(watcher);
        result.problem = "no pipe";
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment.pointers.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        XCloseDisplay(watcher);
        result.problem = "cannot start " + program.argv[0];
        return result;
    }

    const long long start = monotonicNs();
    bool shown = false;
    while (!shown && monotonicNs() - start < giveUpNs && waitpid(pid, nullptr, WNOHANG) == 0) {
        shown = windowShown(watcher);
        sleepNs(20000000);
    }
    XCloseDisplay(watcher);
    if (!shown) {
        result.problem = program.argv[0] + " showed no window";
    } else {
        sleepNs(static_cast<long>(settleNs));
        const double framesBefore = saysFrames ? framesSoFar(pid, out[0]) : -1;
        const double cpuBefore = processCpuNs(pid);
        const double soundBefore = processCpuNs(pid, soundThread);
        const long long from = monotonicNs();
        sleepNs(static_cast<long>(measureNs));
        const double cpuAfter = processCpuNs(pid);
        const double soundAfter = processCpuNs(pid, soundThread);
        result.wallNs = static_cast<double>(monotonicNs() - from);
        result.residentBytes = processResidentBytes(pid);
        const double framesAfter = saysFrames ? framesSoFar(pid, out[0]) : -1;
        if (cpuBefore < 0 || cpuAfter < 0 || waitpid(pid, nullptr, WNOHANG) != 0) {
            result.problem = program.argv[0] + " ended while it was measured";
            pid = -1;
        } else {
            result.cpuNs = cpuAfter - cpuBefore;
            result.soundCpuNs = soundAfter - soundBefore;
            if (framesBefore >= 0 && framesAfter >= 0) {
                result.frames = framesAfter - framesBefore;
            }
        }
    }
    if (pid > 0) {
        kill(pid, SIGTERM);
        const long long asked = monotonicNs();
        while (waitpid(pid, nullptr, WNOHANG) == 0) {
            if (monotonicNs() - asked > 5000000000LL) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
                break;
            }
            sleepNs(10000000);
        }
    }
    close(out[0]);
    return result;
}

// Processor seconds per minute of the wall clock.
double perMinute(const Measured& m) {
    return m.cpuNs / m.wallNs * 60;
}

// Turn about on one X server: the game's title, the game in play, the paced floor, icebreaker
// and, when one is named, the baseline build's title. Time: the game's play window. Counters:
// CPU-seconds per minute of each (median over the turns), the still screens' shares of a core
// and their sound threads' shares, their memory in RAM, and the median per-turn ratios of play
// to the floor and to icebreaker, and of the still screen to the baseline's.
void CpuPerMinute(benchmark::State& state) {
    const std::string scratch = ZORVANE_BENCH_TMP "/cost";
    mkdir(ZORVANE_BENCH_TMP, 0755);
    mkdir(scratch.c_str(), 0755);
    const std::string replay = scratch + "/play.zrp";
    const Recording game = longestScriptedGame(replayHands);
    if (playingSeconds(game) * 1e9 < settleNs + measureNs + 2e9 ||
        !writeFileWhole(replay, encodeReplay(game)).empty()) {
        state.SkipWithError("no scripted game long enough to watch");
        return;
    }
    // The game keeps its history in a folder of the benchmark's, icebreaker its scores.
    const std::string gameHome = "XDG_DATA_HOME=" + scratch + "/data";
    const std::string iceHome = scratch + "/icebreaker";
    mkdir(iceHome.c_str(), 0755);
    const std::string rate = std::to_string(static_cast<int>(screenRate));
    enum { still, play, floor, icebreaker, baseline };
    std::vector<Program> programs = {
        {{ZORVANE_GAME_EXECUTABLE}, {gameHome}},
        {{ZORVANE_GAME_EXECUTABLE, "--replay", replay}, {gameHome}},
        {{ZORVANE_PACED_FLOOR, rate}, {}},
        {{ZORVANE_ICEBREAKER, "--windowed"}, {"HOME=" + iceHome}},
    };
    const char* const baselineGame = std::getenv("ZORVANE_COST_BASELINE");
    if (baselineGame != nullptr && *baselineGame != '\0') {
        if (access(baselineGame, X_OK) != 0) {
            state.SkipWithError("ZORVANE_COST_BASELINE names no executable");
            return;
        }
        programs.push_back({{baselineGame}, {gameHome}});
    }
    const size_t count = programs.size();
    if (std::strlen(ZORVANE_ICEBREAKER) == 0 || access(ZORVANE_ICEBREAKER, X_OK) != 0) {
        state.SkipWithError("icebreaker is not installed (scripts/packages-test.txt)");
        return;
    }

    XServer server;
    if (server.display.empty()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    std::vector<std::vector<double>> minutes(count);
    std::vector<std::vector<double>> soundMinutes(count);
    std::vector<std::vector<double>> resident(count);
    std::vector<double> floorRates;
    size_t turn = 0;
    for (auto _ : state) {
        std::vector<Measured> results(count);
        for (size_t k = 0; k < count; ++k) {
            const size_t p = (k + turn) % count;
            results[p] = measure(programs[p], server.display, p == floor);
            if (!results[p].problem.empty()) {
                state.SkipWithError(results[p].problem.c_str());
                return;
            }
        }
        ++turn;
        for (size_t p = 0; p < count; ++p) {
            minutes[p].push_back(perMinute(results[p]));
            soundMinutes[p].push_back(results[p].soundCpuNs / results[p].wallNs * 60);
            resident[p].push_back(results[p].residentBytes);
        }
        if (results[floor].frames >= 0) {
            floorRates.push_back(results[floor].frames / (results[floor].wallNs * 1e-9));
        }
        state.SetIterationTime(results[play].wallNs * 1e-9);
    }
    const char* names[] = {"still", "play", "floor", "icebreaker", "baseline_still"};
    constexpr double mib = 1 << 20;
    for (size_t p = 0; p < count; ++p) {
        state.counters[std::string(names[p]) + "_cpu_s_per_min"] = medianOf(minutes[p]);
    }
    for (size_t p : {size_t(still), size_t(play), size_t(baseline)}) {
        if (p < count) {
            state.counters[std::string(names[p]) + "_rss_mib"] = medianOf(resident[p]) / mib;
        }
    }
    state.counters["still_core_share"] = medianOf(minutes[still]) / 60;
    state.counters["still_sound_core_share"] = medianOf(soundMinutes[still]) / 60;
    state.counters["play_to_floor"] = medianRatio(minutes[play], minutes[floor]);
    state.counters["play_to_icebreaker"] = medianRatio(minutes[play], minutes[icebreaker]);
    state.counters["still_to_icebreaker"] = medianRatio(minutes[still], minutes[icebreaker]);
    if (baseline < count) {
        state.counters["baseline_still_core_share"] = medianOf(minutes[baseline]) / 60;
        state.counters["baseline_still_sound_core_share"] = medianOf(soundMinutes[baseline]) / 60;
        state.counters["still_to_baseline"] = medianRatio(minutes[still], minutes[baseline]);
    }
    state.counters["floor_fps"] = medianOf(floorRates);
    state.counters["screen_hz"] = screenRate;
}
BENCHMARK(CpuPerMinute)->UseManualTime()->Iterations(3)->Repetitions(1)->Unit(benchmark::kSecond);

} // namespace

// Start-up from starting the process to its first frame on the screen: the game's executable
// against the floor program (a bare GLUT program that opens the same window and draws one
// textured frame), turn about, each start under a fresh X server of its own. A small X client
// watches the window and notes the moment its middle row first shows anything but the black
// ground. The start-up probe, which runs the game's start-up step by step with a time mark
// after each step, is started in the same turns, for the split of the time by phase.
#include "Processes.h"
#include "Timing.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <iterator>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ; // for posix_spawn

namespace {

constexpr int windowWidth = 1024;
constexpr int windowHeight = 768;
constexpr double giveUpNs = 30e9; // a start that shows nothing for this long has failed

// The first viewable top-level window of the window's size, or 0.
Window findWindow(Display* display) {
    Window root = DefaultRootWindow(display);
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, root, &root, &parent, &children, &count) != 0) {
        for (unsigned i = 0; i < count && found == 0; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(display, children[i], &a) != 0 && a.map_state == IsViewable &&
                a.width == windowWidth && a.height == windowHeight) {
                found = children[i];
            }
        }
        XFree(children);
    }
    return found;
}

// Whether the window's middle row shows anything but black.
bool showsSomething(Display* display, Window window) {
    XImage* row =
        XGetImage(display, window, 0, windowHeight / 2, windowWidth, 1, AllPlanes, ZPixmap);
    if (row == nullptr) {
        return false;
    }
    bool lit = false;
    for (int x = 0; x < windowWidth && !lit; x += 4) {
        lit = XGetPixel(row, x, 0) != 0;
    }
    XDestroyImage(row);
    return lit;
}

// Ignores the errors of a window that vanished between two requests.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

struct StartResult {
    double shownNs = -1;                 // from starting the process to the first frame
    std::map<std::string, double> marks; // the program's own marks, from the same start
};

// Reads the program's output into text until it holds lastMark or a second has passed.
void readUntil(int from, std::string& text, const char* lastMark) {
    const long long start = monotonicNs();
    while (text.find(lastMark) == std::string::npos && monotonicNs() - start < 1000000000LL) {
        pollfd ready{from, POLLIN, 0};
        if (poll(&ready, 1, 100) > 0) {
            char buffer[512];
            const ssize_t n = read(from, buffer, sizeof buffer);
            if (n <= 0) {
                return;
            }
            text.append(buffer, static_cast<size_t>(n));
        }
    }
}

// Starts the program under a fresh X server in the game's folder, watches for its first
// frame, then kills it. The program's standard output is collected for its marks; with a
// lastMark, the program is killed only once it has written that mark (its first frame may
// show before it gets to write it).
StartResult timeToFirstFrame(const char* program, const char* lastMark) {
    StartResult result;
    XServer server;
    if (server.display.empty()) {
        return result;
    }
    Display* display = XOpenDisplay(server.display.c_str());
    if (display == nullptr) {
        return result;
    }
    XSetErrorHandler(ignoreXError);
    Environment environment(server.display);

    int out[2];
    if (pipe(out) != 0) {
        XCloseDisplay(display);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    char* argv[] = {const_cast<char*>(program), nullptr};
    pid_t pid = 0;
    const long long start = monotonicNs();
    const int spawned =
        posix_spawn(&pid, program, &actions, nullptr, argv, environment.pointers.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        XCloseDisplay(display);
        return result;
    }

    Window window = 0;
    while (monotonicNs() - start < giveUpNs) {
        if (window == 0) {
            window = findWindow(display);
        }
        if (window != 0 && showsSomething(display, window)) {
            result.shownNs = static_cast<double>(monotonicNs() - start);
            break;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1; // ended before showing anything
            break;
        }
        sleepNs(500000); // 0.5 ms between looks, so the watching costs the start little
    }
    std::string text;
    if (pid > 0 && lastMark != nullptr) {
        readUntil(out[0], text, lastMark);
    }
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    XCloseDisplay(display);

    char buffer[512];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    char name[64];
    long long at = 0;
    for (const char* line = text.c_str(); std::sscanf(line, "%63s %lld", name, &at) == 2;) {
        result.marks[name] = static_cast<double>(at - start);
        line = std::strchr(line, '\n');
        if (line == nullptr) {
            break;
        }
        ++line;
    }
    return result;
}

double quantile(std::vector<double> values, double q) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

// The probe's marks up to the first frame, in order; each phase runs from the mark before it.
const char* const phaseMarks[] = {"main", "x_connection", "gl_context",    "title_picture",
                                  "font", "ball_field",   "first_reshape", "first_frame"};

// The probe's marks of the rest of start-up, which follows the first frame, in order.
const char* const afterTitleMarks[] = {"other_pictures", "sound_device", "music"};

// The bare GLUT program's marks in order.
const char* const floorMarks[] = {"main", "x_connection", "gl_context", "picture", "first_frame"};

// Adds the lengths between consecutive marks, from `previous` on, to phases under prefix +
// name; false if a mark is missing.
bool addPhases(const std::map<std::string, double>& marks, const char* const* names, size_t count,
               double previous, const std::string& prefix,
               std::map<std::string, std::vector<double>>& phases) {
    for (size_t i = 0; i < count; ++i) {
        const auto found = marks.find(names[i]);
        if (found == marks.end()) {
            return false;
        }
        phases[prefix + names[i]].push_back(found->second - previous);
        previous = found->second;
    }
    return true;
}

// Turn about: the game, the floor program and the probe, each from a fresh process under a
// fresh X server, who goes first changing each turn. With ZORVANE_STARTUP_BASELINE set to
// another build of the game's executable (an earlier version, say), that one takes its turns
// too, run in the same folder, so a change to start-up is measured against what it changes.
// Time: the game's. Counters: median and quartiles of each program's time to the first frame,
// the median of the per-turn ratios, and the median length of each of the probe's phases.
void StartupToFirstFrame(benchmark::State& state) {
    std::vector<const char*> programs = {ZORVANE_GAME_EXECUTABLE, ZORVANE_STARTUP_FLOOR,
                                         ZORVANE_STARTUP_PROBE};
    const char* baseline = std::getenv("ZORVANE_STARTUP_BASELINE");
    if (baseline != nullptr && baseline[0] != '\0') {
        programs.push_back(baseline);
    }
    const size_t count = programs.size();
    const char* const lastMarks[4] = {nullptr, "first_frame", "music", nullptr};
    std::vector<std::vector<double>> times(count);
    std::map<std::string, std::vector<double>> phases;
    size_t turn = 0;
    for (auto _ : state) {
        std::vector<StartResult> results(count);
        for (size_t k = 0; k < count; ++k) {
            const size_t p = (k + turn) % count;
            results[p] = timeToFirstFrame(programs[p], lastMarks[p]);
        }
        ++turn;
        for (size_t p = 0; p < count; ++p) {
            if (results[p].shownNs < 0) {
                state.SkipWithError("a program showed no frame (is Xvfb installed?)");
                return;
            }
            times[p].push_back(results[p].shownNs);
        }
        const auto& marks = results[2].marks;
        if (!addPhases(marks, phaseMarks, std::size(phaseMarks), 0, "", phases) ||
            !addPhases(marks, afterTitleMarks, std::size(afterTitleMarks), marks.at("first_frame"),
                       "", phases)) {
            state.SkipWithError("the probe left out a mark");
            return;
        }
        // From the probe's first frame finished to the watcher seeing it.
        phases["on_screen"].push_back(results[2].shownNs - marks.at("first_frame"));
        if (!addPhases(results[1].marks, floorMarks, std::size(floorMarks), 0, "floor_", phases)) {
            state.SkipWithError("the bare GLUT program left out a mark");
            return;
        }
        state.SetIterationTime(results[0].shownNs * 1e-9);
    }
    const char* names[4] = {"game", "floor", "probe", "baseline"};
    for (size_t p = 0; p < count; ++p) {
        state.counters[std::string(names[p]) + "_ms"] = medianOf(times[p]) * 1e-6;
        state.counters[std::string(names[p]) + "_p25_ms"] = quantile(times[p], 0.25) * 1e-6;
        state.counters[std::string(names[p]) + "_p75_ms"] = quantile(times[p], 0.75) * 1e-6;
    }
    state.counters["ratio"] = medianRatio(times[0], times[1]);
    if (count > 3) {
        state.counters["baseline_ratio"] = medianRatio(times[3], times[1]);
        state.counters["game_to_baseline"] = medianRatio(times[0], times[3]);
    }
    for (const auto& [name, lengths] : phases) {
        state.counters["phase_" + name + "_ms"] = medianOf(lengths) * 1e-6;
    }
}
BENCHMARK(StartupToFirstFrame)
    ->UseManualTime()
    ->Iterations(15)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

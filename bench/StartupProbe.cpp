// zorvane_startup_probe: one start-up of the game in a fresh process. Opens the game's window
// as the game does, runs Game::start with the real assets from the working folder, waits for
// OpenGL to finish, prints the nanoseconds Game::start took, by the clock and in CPU time of the
// process, on standard output and exits. Started by the start-up benchmark, once per
// measurement.
#include "app/Game.h"

#include <GL/freeglut.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {
long long processCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}
} // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(1024, 768);
    glutCreateWindow("zorvane start-up probe");

    const auto start = std::chrono::steady_clock::now();
    const long long cpuStart = processCpuNs();
    Game::instance()->start();
    glFinish();
    const long long cpuEnd = processCpuNs();
    const auto end = std::chrono::steady_clock::now();

    const long long wallNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count();
    std::printf("%lld %lld\n", wallNs, cpuEnd - cpuStart);
    std::fflush(stdout);
    // No teardown: the game never tears down either, and the audio thread may still run.
    _exit(0);
}

// zorvane_startup_probe: one start-up of the game in a fresh process. Opens the game's window
// as the game does, runs Game::start with the real assets from the working folder, waits for
// OpenGL to finish, prints the nanoseconds Game::start took on standard output and exits.
// Started by the start-up benchmark, once per measurement.
#include "app/Game.h"

#include <GL/freeglut.h>
#include <chrono>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(1024, 768);
    glutCreateWindow("zorvane start-up probe");

    const auto start = std::chrono::steady_clock::now();
    Game::instance()->start();
    glFinish();
    const auto end = std::chrono::steady_clock::now();

    std::printf("%lld\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count()));
    std::fflush(stdout);
    // No teardown: the game never tears down either, and the audio thread may still run.
    _exit(0);
}

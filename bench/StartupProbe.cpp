// zorvane_startup_probe: the game's own start-up, step by step, with a time mark after each
// step. It runs what the game's executable runs, in the same order and with the same
// callbacks (window, Game::start, GLUT's loop, the first frame, then Game::finishStart), and
// writes each mark on standard output as "name nanoseconds" on the monotonic clock as the step
// ends, so the start-up benchmark can split the time from starting the process to the first
// frame by phase. Game::start and Game::finishStart name their own steps and tell each one's
// end. It runs until killed.
#include "app/Callbacks.h"
#include "app/Game.h"
#include "play/World.h"

#include <GL/freeglut.h>
#include <cstdio>
#include <ctime>

namespace {
void mark(const char* name) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("%s %lld\n", name, static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
}

bool firstFrameMarked = false;
bool firstReshapeMarked = false;

void reshapeAndMark(int width, int height) {
    reshapeCallback(width, height);
    if (!firstReshapeMarked) {
        mark("first_reshape");
        firstReshapeMarked = true;
    }
}

// The first frame, then the rest of start-up; later frames as the game runs them.
void displayAndMark() {
    if (firstFrameMarked) {
        displayCallback();
        return;
    }
    Game* game = Game::instance();
    game->display();
    glFinish();
    mark("first_frame");
    firstFrameMarked = true;
    game->finishStart(mark);
}
} // namespace

int main(int argc, char** argv) {
    mark("main");
    glutInit(&argc, argv);
    mark("x_connection");
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(windowWidth, windowHeight);
    glutCreateWindow("zorvane start-up probe");
    glutPositionWindow(100, 100);
    glutReshapeFunc(reshapeAndMark);
    glutDisplayFunc(displayAndMark);
    glutIdleFunc(idleCallback);
    mark("gl_context");

    Game::instance()->start(mark);

    glutMainLoop();
    return 0;
}

// zorvane_startup_probe: the game's own start-up, step by step, with a time mark after each
// step. It runs what the game's executable runs, in the same order and with the same
// callbacks (window, Game::start, GLUT's loop, the first frame, then Game::finishStart), and
// writes each mark on standard output as "name nanoseconds" on the monotonic clock as the step
// ends, so the start-up benchmark can split the time from starting the process to the first
// frame by phase. Game::start and Game::finishStart name their own steps and tell each one's
// end. It runs until killed.
#include "StartMarks.h"
#include "app/Callbacks.h"
#include "app/FrameLoop.h"
#include "app/Game.h"
#include "app/StartUp.h"

#include <GL/freeglut.h>

namespace {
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
    StartUp::instance()->finish(mark);
}
} // namespace

int main(int argc, char** argv) {
    openMarkedWindow(argc, argv, "zorvane start-up probe");
    glutReshapeFunc(reshapeAndMark);
    glutDisplayFunc(displayAndMark);
    startFrameLoop();
    mark("gl_context");

    StartUp::instance()->forFirstFrame(mark);

    glutMainLoop();
    return 0;
}

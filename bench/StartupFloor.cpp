// zorvane_startup_floor: the least start-up any GLUT game of this kind pays, for the start-up
// benchmark to hold the game against. Linked against the same libraries as the game, it opens
// the same window (1024 x 768, RGBA, double-buffered, with depth), uploads one picture of the
// game's size as a texture and draws it over the window, then waits in GLUT's loop until it is
// killed. Its first frame is what the benchmark watches for. Writes time marks as the start-up
// probe does.
#include "FloorPicture.h"
#include "StartMarks.h"
#include "play/World.h"

#include <GL/freeglut.h>

namespace {
bool firstFrameMarked = false;

void display() {
    drawFloorPicture();
    glutSwapBuffers();
    if (!firstFrameMarked) {
        glFinish();
        mark("first_frame");
        firstFrameMarked = true;
    }
}
} // namespace

int main(int argc, char** argv) {
    openMarkedWindow(argc, argv, "zorvane start-up floor");
    glutDisplayFunc(display);
    mark("gl_context");
    uploadFloorPicture(stageWidth, stageHeight);
    mark("picture");
    glutMainLoop();
    return 0;
}

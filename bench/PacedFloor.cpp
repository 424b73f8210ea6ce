// zorvane_paced_floor: the least a GLUT game of this kind pays to keep a window of the game's
// size moving, for the cost benchmark to hold the game's play against. A plain GLUT and OpenGL
// program: it opens a 1024 x 768 window, uploads one picture of that size as a texture, and
// draws it over the whole window once a refresh of the screen, paced by a GLUT timer (with a
// swap interval of 1 where the driver honours one), so between frames it sleeps in GLUT's loop.
//
// Usage: zorvane_paced_floor [RATE]   frames a second, the screen's refresh rate (60 if none)
// On SIGUSR1 it writes "frames N" to standard output, the frames drawn so far.
#include "FloorPicture.h"
#include "play/World.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace {
double frameMs = 1000.0 / 60;
double nextFrameMs = 0; // when the next frame is due, on GLUT's clock
volatile std::sig_atomic_t frames = 0;

void display() {
    drawFloorPicture();
    glutSwapBuffers();
    frames = frames + 1;
}

// The next frame at the next multiple of the frame time, so a late frame does not push the
// ones after it back; frames missed altogether are skipped, not caught up.
void tick(int) {
    glutPostRedisplay();
    const double now = glutGet(GLUT_ELAPSED_TIME);
    nextFrameMs += frameMs;
    if (nextFrameMs < now) {
        nextFrameMs = now + frameMs;
    }
    glutTimerFunc(static_cast<unsigned>(nextFrameMs - now), tick, 0);
}

// Only what a signal handler may call: the digits by hand, one write.
void report(int) {
    char line[32] = "frames ";
    char digits[16];
    int count = 0;
    for (long n = frames; count == 0 || n > 0; n /= 10) {
        digits[count++] = static_cast<char>('0' + n % 10);
    }
    size_t length = 7;
    while (count > 0) {
        line[length++] = digits[--count];
    }
    line[length++] = '\n';
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, line, length);
}

// Vsync where the driver offers it, as games do; under Xvfb there is none, and the timer
// alone paces the frames.
void askForSwapInterval() {
    using SwapIntervalMesa = int (*)(unsigned);
    const auto mesa = reinterpret_cast<SwapIntervalMesa>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalMESA")));
    if (mesa != nullptr) {
        mesa(1);
    }
}
} // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    if (argc > 1 && std::atof(argv[1]) > 0) {
        frameMs = 1000.0 / std::atof(argv[1]);
    }
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(stageWidth, stageHeight);
    glutInitWindowPosition(100, 100);
    glutCreateWindow("zorvane paced floor");
    glutDisplayFunc(display);
    askForSwapInterval();
    uploadFloorPicture(stageWidth, stageHeight);
    std::signal(SIGUSR1, report);
    nextFrameMs = glutGet(GLUT_ELAPSED_TIME);
    tick(0);
    glutMainLoop();
    return 0;
}

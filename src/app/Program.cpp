#include "app/Program.h"

#include "app/Activity.h"

#include "app/Callbacks.h"
#include "app/FrameLoop.h"
#include "app/Game.h"
#include "app/GameKeeper.h"
#include "app/GameWindow.h"
#include "app/StartUp.h"
#include "app/WindowIcon.h"
#include "app/X11Window.h"
#include "play/Arithmetic.h"
#include "play/World.h"
#include "replay/Playback.h"
#include "view/Pictures.h"

#include <GL/freeglut.h>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
constexpr const char* windowTitle = "Zorvane - Oskent, Brantleworks";
// WM_CLASS: the class name is the desktop entry's StartupWMClass, which ties the window to it.
constexpr const char* windowInstanceName = "zorvane";
constexpr const char* windowClassName = "Zorvane";
} // namespace

int runGame(int argc, char** argv) {
    const std::string noDisplay = displayUnavailableReason(argc, argv);
    if (!noDisplay.empty()) {
        std::fprintf(stderr, "zorvane: %s\n", noDisplay.c_str());
        return 1;
    }
    // Replays recorded here assume the generator's known sequence; a C library whose
    // generator gives another one still plays, but its games re-run only on builds like it.
    const std::string arithmetic = arithmeticProblem();
    if (!arithmetic.empty()) {
        std::fprintf(stderr, "zorvane: %s\n", arithmetic.c_str());
    }
    {
        const Activity opening("opening the window");
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
        openGameWindow(windowTitle);
        releaseDisplayCheck();
        const PixelRect& placed = gameWindow.placed;
        // The window manager sees a window of fixed size as it maps it (sway then floats it
        // rather than tiling it); one asked fullscreen drops the fixed size right after.
        identifyWindow(windowInstanceName, windowClassName,
                       windowIconFromPicture(picturePath(Picture::Player)), placed.width,
                       placed.height);
        if (gameWindow.fullscreenAsked) {
            openFullscreen();
        } else {
            glutPositionWindow(placed.x, placed.y);
        }
    }

    // No idle callback: frames come on the frame loop's timer, and between them GLUT's loop
    // sleeps.
    glutReshapeFunc(reshapeCallback);
    glutPositionFunc(positionCallback);
    glutDisplayFunc(displayCallback);
    glutMotionFunc(motionCallback);
    glutPassiveMotionFunc(passiveMotionCallback);
    glutMouseFunc(mouseCallback);
    glutKeyboardFunc(keyCallback);
    glutKeyboardUpFunc(keyUpCallback);
    glutSpecialFunc(specialKeyCallback);
    glutSpecialUpFunc(specialKeyUpCallback);
    glutIgnoreKeyRepeat(1);
    glutWindowStatusFunc(windowStatusCallback);
    glutCloseFunc(closeCallback);
    startFrameLoop();

    StartUp::instance()->forFirstFrame();
    // `--replay`: the recorded game takes the place of the title screen.
    playback.begin(soundEffect);
    // A game shown again is not a new game: the table keeps nothing of it.
    if (playback.active) {
        GameKeeper::instance()->done = true;
    }
    glutMainLoop();
    return 0;
}

void endAfterFailure() {
    // What a command printed before the failure is still said.
    std::fflush(stdout);
    std::_Exit(1);
}

#include "app/Callbacks.h"

#include "app/Game.h"
#include "app/GameKeeper.h"
#include "app/GameWindow.h"
#include "app/Mouse.h"
#include "app/StagePixels.h"
#include "replay/Playback.h"
#include "view/Camera.h"

#include <GL/freeglut.h>

// Whatever size the window has, the stage shows in it; a size the window was not meant to
// take is asked back.
void reshapeCallback(int width, int height) {
    Camera::instance()->reshape(width, height);
    keepWindowSize(width, height);
}

// The first frame is the title; the rest of start-up follows it at once.
void displayCallback() {
    Game::instance()->display();
    Game::instance()->finishStart();
}

// No frame limit: every idle turn asks for the next frame.
void idleCallback() {
    glutPostRedisplay();
}

// A window no one can see makes the game wait: iconified, unmapped (another workspace) or
// fully covered by another window. GLUT draws no frame for such a window, so an idle callback
// that kept asking for one would keep GLUT's loop from ever sleeping: waiting takes the idle
// callback away, and the loop then sleeps until the next event.
void windowStatusCallback(int state) {
    if (state == GLUT_HIDDEN || state == GLUT_FULLY_COVERED) {
        Game::instance()->hideWindow();
    } else {
        Game::instance()->showWindow(static_cast<uint32_t>(glutGet(GLUT_ELAPSED_TIME)));
    }
}

// The window is closing and the game ends after this: a finished game still waiting for the
// history is kept first, or one line says it was not.
void closeCallback() {
    GameKeeper::instance()->windowClosing();
}

// Mouse input can be queued before the first frame: start-up is finished before it is handled.
// While a recorded game is shown, the player's mouse changes nothing. The mouse works in stage
// pixels: each window pixel goes through the scaling that shows the stage.
void motionCallback(int x, int y) {
    Game::instance()->finishStart();
    if (playback.active) {
        return;
    }
    const StagePixel at = windowToStage(Camera::instance()->stage, x, y);
    Mouse::instance()->onMotion(at.x, at.y);
}

void passiveMotionCallback(int x, int y) {
    Game::instance()->finishStart();
    if (playback.active) {
        return;
    }
    const StagePixel at = windowToStage(Camera::instance()->stage, x, y);
    Mouse::instance()->onPassiveMotion(at.x, at.y);
}

void mouseCallback(int button, int state, int x, int y) {
    Game::instance()->finishStart();
    if (playback.active) {
        return;
    }
    const StagePixel at = windowToStage(Camera::instance()->stage, x, y);
    Mouse::instance()->onButton(button, state, at.x, at.y);
}

// The game is played with the mouse alone; keys are registered only to be ignored.
void keyCallback(unsigned char, int, int) {}

void specialKeyCallback(int, int, int) {}

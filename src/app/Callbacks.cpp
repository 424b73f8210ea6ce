#include "app/Callbacks.h"

#include "app/Game.h"
#include "app/Mouse.h"
#include "replay/Playback.h"
#include "view/Camera.h"

#include <GL/freeglut.h>

void reshapeCallback(int width, int height) {
    Camera::instance()->reshape(width, height);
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

// Only a hidden window (iconified or unmapped) makes the game wait; a covered one still shows.
void windowStatusCallback(int state) {
    if (state == GLUT_HIDDEN) {
        Game::instance()->hideWindow();
    } else {
        Game::instance()->showWindow(static_cast<uint32_t>(glutGet(GLUT_ELAPSED_TIME)));
    }
}

// Mouse input can be queued before the first frame: start-up is finished before it is handled.
// While a recorded game is shown, the player's mouse changes nothing.
void motionCallback(int x, int y) {
    Game::instance()->finishStart();
    if (playback.active) {
        return;
    }
    Mouse::instance()->onMotion(x, y);
}

void passiveMotionCallback(int x, int y) {
    Game::instance()->finishStart();
    if (playback.active) {
        return;
    }
    Mouse::instance()->onPassiveMotion(x, y);
}

void mouseCallback(int button, int state, int x, int y) {
    Game::instance()->finishStart();
    if (playback.active) {
        return;
    }
    Mouse::instance()->onButton(button, state, x, y);
}

// The game is played with the mouse alone; keys are registered only to be ignored.
void keyCallback(unsigned char, int, int) {}

void specialKeyCallback(int, int, int) {}

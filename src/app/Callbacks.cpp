#include "app/Callbacks.h"

#include "app/Game.h"
#include "app/Mouse.h"
#include "view/Camera.h"

#include <GL/freeglut.h>

void reshapeCallback(int width, int height) {
    Camera::instance()->reshape(width, height);
}

void displayCallback() {
    Game::instance()->display();
}

// No frame limit: every idle turn asks for the next frame.
void idleCallback() {
    glutPostRedisplay();
}

void motionCallback(int x, int y) {
    Mouse::instance()->onMotion(x, y);
}

void passiveMotionCallback(int x, int y) {
    Mouse::instance()->onPassiveMotion(x, y);
}

void mouseCallback(int button, int state, int x, int y) {
    Mouse::instance()->onButton(button, state, x, y);
}

// The game is played with the mouse alone; keys are registered only to be ignored.
void keyCallback(unsigned char, int, int) {}

void specialKeyCallback(int, int, int) {}

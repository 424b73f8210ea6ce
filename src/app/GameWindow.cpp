#include "app/GameWindow.h"

#include "app/X11Window.h"

#include <GL/freeglut.h>

GameWindow gameWindow;

void openGameWindow(const char* title) {
    gameWindow.placed = placeWindow(desktopWorkArea());
    const PixelRect& placed = gameWindow.placed;
    glutInitWindowSize(placed.width, placed.height);
    glutInitWindowPosition(placed.x, placed.y);
    glutCreateWindow(title);
}

void showFullscreen() {
    if (windowManagerShowsFullscreen()) {
        glutFullScreen();
        return;
    }
    // GLUT's own way without a window manager guesses at a frame that is not there.
    glutPositionWindow(0, 0);
    glutReshapeWindow(glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT));
}

void keepWindowSize(int width, int height) {
    const PixelRect& placed = gameWindow.placed;
    if (width == placed.width && height == placed.height) {
        return;
    }
    const bool screenFilled =
        width == glutGet(GLUT_SCREEN_WIDTH) && height == glutGet(GLUT_SCREEN_HEIGHT);
    if ((gameWindow.fullscreenAsked && screenFilled) || windowFillsScreenByState()) {
        return;
    }
    // GLUT delivers another reshape once the window has its size again.
    glutReshapeWindow(placed.width, placed.height);
}

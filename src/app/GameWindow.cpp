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

namespace {
// Whether the window shows fullscreen now: as the window manager says where one can show it so
// (it may also have been taken out of fullscreen by the desktop's own command), else as asked.
bool windowIsFullscreen() {
    return windowManagerShowsFullscreen() ? windowFullscreenByState() : gameWindow.fullscreenAsked;
}
} // namespace

void toggleFullscreen() {
    if (windowIsFullscreen()) {
        leaveFullscreen();
        return;
    }
    gameWindow.fullscreenAsked = true;
    // A window manager shows no window of fixed size fullscreen.
    fixWindowSize(0, 0);
    if (windowManagerShowsFullscreen()) {
        askWindowFullscreen(true);
    } else {
        showFullscreen();
    }
}

void leaveFullscreen() {
    if (!windowIsFullscreen()) {
        return;
    }
    gameWindow.fullscreenAsked = false;
    gameWindow.fullscreenShown = false;
    const PixelRect& placed = gameWindow.placed;
    if (windowManagerShowsFullscreen()) {
        askWindowFullscreen(false);
    } else {
        glutPositionWindow(placed.x, placed.y);
    }
    // The window's own size again, fixed once more; one the desktop gives otherwise is asked
    // back as any other (keepWindowSize).
    fixWindowSize(placed.width, placed.height);
    glutReshapeWindow(placed.width, placed.height);
}

void followFullscreenState() {
    if (!gameWindow.fullscreenAsked || !windowManagerShowsFullscreen()) {
        return;
    }
    if (windowFullscreenByState()) {
        gameWindow.fullscreenShown = true;
        return;
    }
    if (gameWindow.fullscreenShown) {
        // The desktop took the window out of fullscreen by its own command: it is the game's
        // window of fixed size again, as after Escape.
        gameWindow.fullscreenAsked = false;
        gameWindow.fullscreenShown = false;
        fixWindowSize(gameWindow.placed.width, gameWindow.placed.height);
    }
}

void keepWindowSize(int width, int height) {
    followFullscreenState();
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

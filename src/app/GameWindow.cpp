#include "app/GameWindow.h"

#include "app/X11Window.h"
#include "files/FreshStart.h"

#include <GL/freeglut.h>

GameWindow gameWindow;

namespace {
const FreshStart freshWindow([] { gameWindow = GameWindow(); });
}

void openGameWindow(const char* title) {
    gameWindow.placed = placeWindow(desktopWorkArea());
    const PixelRect& placed = gameWindow.placed;
    glutInitWindowSize(placed.width, placed.height);
    glutInitWindowPosition(placed.x, placed.y);
    glutCreateWindow(title);
}

void showFullscreen() {
    // A window manager shows no window of fixed size fullscreen.
    fixWindowSize(0, 0);
    if (windowManagerShowsFullscreen()) {
        // Not glutFullScreen: GLUT would then take every later resize of ours for leaving
        // fullscreen, and toggle the window manager's state back.
        askWindowFullscreen(true);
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

// The window of fixed size it opened as, at its size.
void restoreFixedWindow() {
    const PixelRect& placed = gameWindow.placed;
    fixWindowSize(placed.width, placed.height);
    glutReshapeWindow(placed.width, placed.height);
}
} // namespace

void toggleFullscreen() {
    if (windowIsFullscreen()) {
        leaveFullscreen();
        return;
    }
    gameWindow.fullscreenAsked = true;
    gameWindow.leavingFullscreen = false;
    showFullscreen();
}

void leaveFullscreen() {
    if (!windowIsFullscreen()) {
        return;
    }
    gameWindow.fullscreenAsked = false;
    if (windowManagerShowsFullscreen()) {
        // The fixed size comes back once the window manager has taken the window out of
        // fullscreen (followFullscreenState): asked at once, sway keeps it fullscreen.
        gameWindow.leavingFullscreen = true;
        askWindowFullscreen(false);
        return;
    }
    glutPositionWindow(gameWindow.placed.x, gameWindow.placed.y);
    restoreFixedWindow();
}

void followFullscreenState() {
    if (!gameWindow.fullscreenAsked && !gameWindow.leavingFullscreen) {
        return;
    }
    if (!windowManagerShowsFullscreen()) {
        return;
    }
    if (windowFullscreenByState()) {
        gameWindow.fullscreenShown = gameWindow.fullscreenShown || gameWindow.fullscreenAsked;
        return;
    }
    if (gameWindow.leavingFullscreen || gameWindow.fullscreenShown) {
        // Out of fullscreen, by Escape or F11 or by the desktop's own command: the game's
        // window of fixed size again.
        gameWindow.fullscreenAsked = false;
        gameWindow.fullscreenShown = false;
        gameWindow.leavingFullscreen = false;
        restoreFixedWindow();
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

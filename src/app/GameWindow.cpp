#include "app/GameWindow.h"

#include "app/X11Window.h"
#include "files/FreshStart.h"

#include <GL/freeglut.h>

GameWindow gameWindow;

namespace {
const FreshStart freshWindow([] { gameWindow = GameWindow(); });

// Where the window stands now, its top-left corner on the screen.
PixelRect windowGeometry() {
    return {glutGet(GLUT_WINDOW_X), glutGet(GLUT_WINDOW_Y), glutGet(GLUT_WINDOW_WIDTH),
            glutGet(GLUT_WINDOW_HEIGHT)};
}

// Whether the window shows fullscreen now: as the window manager says where one can show it so
// (it may also have been taken out of fullscreen by the desktop's own command), else as asked.
bool windowIsFullscreen() {
    return windowManagerShowsFullscreen() ? windowFullscreenByState() : gameWindow.fullscreenAsked;
}

// The window of fixed size it opened as, at its size.
void restoreFixedWindow() {
    const PixelRect& placed = gameWindow.placed;
    fixWindowSize(placed.width, placed.height);
    gameWindow.sizeFixed = true;
    glutReshapeWindow(placed.width, placed.height);
}
} // namespace

void openGameWindow(const char* title) {
    gameWindow.placed = placeWindow(desktopWorkArea());
    const PixelRect& placed = gameWindow.placed;
    glutInitWindowSize(placed.width, placed.height);
    glutInitWindowPosition(placed.x, placed.y);
    glutCreateWindow(title);
}

void openFullscreen() {
    if (!windowManagerShowsFullscreen()) {
        showFullscreen();
        return;
    }
    // Asked while still of fixed size, so that the window manager knows the window it gives
    // back when fullscreen is left: sway floats a window of fixed size and tiles any other,
    // and keeps it so after fullscreen. The fixed size goes once the window shows fullscreen,
    // or at once where the window manager refuses fullscreen to it (followFullscreenState).
    gameWindow.askedFrom = windowGeometry();
    askWindowFullscreen(true);
}

void showFullscreen() {
    // Most window managers show no window of fixed size fullscreen.
    fixWindowSize(0, 0);
    gameWindow.sizeFixed = false;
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
        // --fullscreen: once the window manager has moved or sized the window for it, the
        // window needs its fixed size no more (the window manager keeps what it knew of it for
        // leaving). Not before: sway says fullscreen as soon as asked, and takes the window on
        // only once it has drawn; and Openbox keeps a fullscreen window of fixed size at that
        // size, in the screen's corner.
        if (gameWindow.fullscreenAsked && gameWindow.sizeFixed &&
            !(windowGeometry() == gameWindow.askedFrom)) {
            fixWindowSize(0, 0);
            gameWindow.sizeFixed = false;
        }
        return;
    }
    if (gameWindow.fullscreenAsked && gameWindow.sizeFixed && !windowAllowedFullscreen()) {
        // --fullscreen where the window manager refuses fullscreen to a window of fixed size
        // (GNOME): asked again without it, as F11 does.
        showFullscreen();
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

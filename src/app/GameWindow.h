#pragma once
#include "app/WindowPlacement.h"

// The game's one window: where and how big it opened, and whether the player asked for it
// fullscreen. Whatever size the window manager gives it, the stage shows scaled to fit.
struct GameWindow {
    PixelRect placed{100, 100, 1024, 768}; // as opened (placeWindow)
    bool fullscreenAsked = false;          // --fullscreen, or F11 since the last leaving
    bool fullscreenShown = false;          // the window manager has shown it fullscreen since
    bool leavingFullscreen = false;        // asked out of fullscreen, the window manager not yet
    bool sizeFixed = true;                 // its size hints fix it at its opening size
    PixelRect askedFrom;                   // where it stood as --fullscreen was asked
};

extern GameWindow gameWindow;

// Opens the window, titled `title`, placed in the desktop's work area, and fullscreen when
// asked. Needs glutInit and the display check's connection still open.
void openGameWindow(const char* title);

// --fullscreen, right after openGameWindow: asks the window manager to show the window
// fullscreen as it takes it on, the window still of its fixed size then; the fixed size is
// dropped once it shows fullscreen (followFullscreenState). Without a window manager, as
// showFullscreen.
void openFullscreen();

// Shows the window fullscreen, its fixed size dropped: through the window manager where one
// can, else by moving it over the whole screen.
void showFullscreen();

// F11: shows the window fullscreen, with its fixed size dropped, as --fullscreen does; or, when
// it shows fullscreen, leaves fullscreen as leaveFullscreen does.
void toggleFullscreen();

// Escape: a window that shows fullscreen goes back to the size and the place it opened at, of
// fixed size again. Nothing for a window that does not show fullscreen.
void leaveFullscreen();

// Follows what the window manager says of the window asked fullscreen: shown fullscreen, it is
// of fixed size no more; once shown fullscreen and then not, the desktop has taken it out by
// its own command, and the window is of fixed size again; refused fullscreen for its fixed
// size, it is asked again without. Called on every resize and whenever the window's
// properties change.
void followFullscreenState();

// The window was given width x height pixels. A window the window manager shows fullscreen or
// maximised, or that --fullscreen filled the screen with, keeps that size; any other is asked
// back to its opening size, as a window of fixed size.
void keepWindowSize(int width, int height);

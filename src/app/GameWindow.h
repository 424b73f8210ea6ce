#pragma once
#include "app/WindowPlacement.h"

// The game's one window: where and how big it opened, and whether the player asked for it
// fullscreen. Whatever size the window manager gives it, the stage shows scaled to fit.
struct GameWindow {
    PixelRect placed{100, 100, 1024, 768}; // as opened (placeWindow)
    bool fullscreenAsked = false;          // --fullscreen
};

extern GameWindow gameWindow;

// Opens the window, titled `title`, placed in the desktop's work area, and fullscreen when
// asked. Needs glutInit and the display check's connection still open.
void openGameWindow(const char* title);

// Shows the window fullscreen: through the window manager where one can, else by moving it
// over the whole screen.
void showFullscreen();

// The window was given width x height pixels. A window the window manager shows fullscreen or
// maximised, or that --fullscreen filled the screen with, keeps that size; any other is asked
// back to its opening size, as a window of fixed size.
void keepWindowSize(int width, int height);

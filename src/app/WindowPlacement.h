#pragma once
#include "view/Stage.h"

// Where the game's window opens: at (100, 100) in its 1024 x 768 size where the desktop's work
// area (the screen less its panels) has room for it there; else centred in the work area; and
// where the work area is smaller than the window and its frame, at the largest 4:3 size that
// fits, centred, with the stage scaled down to it. No part of the game is off the screen.

// What a window manager adds round the window, which cannot be asked before the window is
// shown: a title bar above and thin borders on the other sides. The position asked for is the
// frame's top-left corner, as window managers place a window with the default gravity.
constexpr int frameAbove = 40;
constexpr int frameAround = 4;

// The window's position (its frame's top-left corner) and size in a work area.
PixelRect placeWindow(const PixelRect& workArea);

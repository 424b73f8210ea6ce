#pragma once
#include "play/GameState.h"

// When the game draws and when it rests, between GLUT's callbacks. Play frames come on a GLUT
// timer at the screen's refresh rate (FramePacer), with the driver's swap at every refresh where
// it offers one; a still screen draws only when it changes or is exposed; a window no one can
// see (WindowVisibility) draws nothing and holds its sound. In between, GLUT's loop sleeps: no
// idle callback asks for frames.
//
// With ZORVANE_FRAME_TRACE set, each frame and each change of visibility is told on standard
// error, so that a check can count the frames drawn ("zorvane: frame N SCREEN stepped|redrawn"),
// see the waits ("zorvane: window unseen", "zorvane: window seen"), the sizes GLUT tells
// ("zorvane: window size W x H") and the pace ("zorvane: pacing at R Hz, swap control yes|no").

// Once the window is open and its callbacks are registered: reads the refresh rate, asks for
// the swap at every refresh and starts watching what the desktop says of the window.
void startFrameLoop();

// Whether the frame that is starting is a paced play frame, which steps the world; any other
// (an expose, a resize, the first frame of a screen) draws the world as it stands. Consumes it.
// A frame right after a resize also starts from a cleared stage (ResizedBuffers).
bool takeSteppedFrame();

// A frame began on screen `drawn` and has been drawn: the next one is due when the screen
// moves, on the pacer's schedule, while the window is seen.
void frameDrawn(GameState drawn, bool stepped);

// An input event was handled that found the game on screen `before`: a changed screen is drawn.
void inputHandled(GameState before);

// The window was resized to width x height: it is drawn again, at the rate of the monitor it is
// now on, and the next frames clear the stage until the buffers have that size.
void windowResized(int width, int height);

// The window moved: it may now be on a monitor of another rate.
void windowMoved();

// GLUT's window status (GLUT_HIDDEN, GLUT_FULLY_COVERED, ...) changed.
void windowStatusChanged(int status);

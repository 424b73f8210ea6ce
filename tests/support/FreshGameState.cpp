/*
 * Resets the game's objects first, then the GL state, so the camera is set up last.
 */
#include "support/FreshGameState.h"

#include "files/FreshStart.h"
#include "support/GlWindow.h"

void resetGameState() {
    FreshStart::all();
    resetGlWindow();
}

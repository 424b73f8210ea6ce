#pragma once
#include "play/GameState.h"

struct Standing;
struct World;

// The picture of one frame, drawn from what it shows and changing none of it: `screen` picks the
// picture, the screen `shown` was on as the frame began (a frame whose step ends the game still
// draws the field; the next one the game-over screen, after the keeper's turn). The title, the
// instructions and the game-over screen are full-window pictures on a cleared stage, the game-over
// one with the final score and `standing` over it; in play the field with the running score over
// it, and the mark of a recorded game when `replayMark` is set. `clearStage` starts the frame from
// a cleared stage (after a stall). It draws into the back buffer and leaves the matrix stack as it
// found it; showing the buffer is the window's (app/Game.h).
void drawScreen(GameState screen, const World& shown, const Standing& standing, bool replayMark,
                bool clearStage);

// The play field of `world` with the running score over it, and the mark of a recorded game in
// the bottom strip when `replayMark` is set. Resets the modelview matrix to the camera's view.
void drawPlayingField(const World& world, bool replayMark);

#pragma once
#include "play/WorldState.h"

// The world this run of the game plays, which the app owns: start-up starts it, the mouse
// applies the player's input to it, each play frame steps it and the keeper takes the finished
// game from it. A replay, shown or checked, runs in a world of its own (replay/ReplayRun.h).
World& liveWorld();

// The seed the live world starts from: the clock's, so each run plays another game.
uint32_t clockSeed();

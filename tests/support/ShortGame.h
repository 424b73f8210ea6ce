#pragma once
#include "replay/Recording.h"

// A short game played through the game's Mouse (which records it) and world update: a few
// frames, a line laid, then frames until an enemy ends it. Returns its recording; the world is
// left at the game's end.
Recording shortGame();

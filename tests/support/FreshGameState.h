#pragma once

// Puts back everything the game keeps for the whole process as a fresh process has it: every
// singleton and global that was made, each by its own way back (files/FreshStart.h). The hidden
// GL window and its context stay, their state as the window opened; what the game built in them
// is forgotten, so it is built again when next asked for.
void resetGameState();

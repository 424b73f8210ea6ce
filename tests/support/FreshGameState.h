#pragma once

// Puts back everything the game keeps for the whole process as a fresh process has it: the
// singletons (Arena, Camera, Mouse, Score, Font, SoundBank with its audio device), the texture
// cache, the sprite lists, the play-field globals, the game state and the random seed. The
// hidden GL window and its context stay; what the game built in them is forgotten, so it is
// built again when next asked for.
void resetGameState();

#pragma once
#include <cstdint>

// The four screens the game moves through, in order. GameOver is final.
enum GameState : int32_t {
    TitleScreen = 0,
    Instructions = 1,
    Playing = 2,
    GameOver = 3,
};

// A world's current screen (World::gameState): a mouse press advances it through the first
// three; an enemy reaching the player sets GameOver. A frame reads it once, at its start.

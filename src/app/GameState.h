#pragma once
#include <cstdint>

// The four screens the game moves through, in order. GameOver is final.
enum GameState : int32_t {
    TitleScreen = 0,
    Instructions = 1,
    Playing = 2,
    GameOver = 3,
};

// The current screen. The mouse advances it through the first three; the ball field sets
// GameOver when an enemy reaches the player. The frame reads it once at its start.
extern GameState gameState;

#pragma once
#include "app/GameClock.h"
#include "play/Effects.h"

#include <cstdint>

struct World;

// The game's effects, sounded by its sound bank: the listener of the live world and of a replay
// shown in the window.
void soundEffect(SoundId id);

// The world the window shows: a recorded game's while one is shown, else the live world.
const World& worldOnShow();

// Runs one frame per display callback: the clock's step, the play frame of the world on show
// (replay/PlayFrame.h) and the history's turn on a game-over frame, then hands what the screen
// shows to its picture (view/Screen.h) and shows the buffer drawn. Start-up (app/StartUp.h), the
// waiting of a hidden window (app/HiddenWindow.h) and keeping the finished game
// (app/GameKeeper.h) have homes of their own.
class Game {
  public:
    GameClock clock; // started at creation, before the first frame

    // Creates the Game on first call, which starts the frame clock.
    static Game* instance();

    // One whole frame. With `stepped` false a play frame draws the world on show as it stands,
    // without reading the clock or stepping (the window was exposed or resized between two paced
    // frames): the next stepped frame takes the whole step since the last one.
    void display(bool stepped = true);

  private:
    Game();
};

#pragma once
#include "replay/Recording.h"

struct World;

// Records the game being played: started by the press that begins play, fed each play frame's
// step and every mouse event, finished by the frame that ends the game. The recording grows as
// a vector does: a play frame that fills a list moves it to one twice as large, a few
// kilobytes at most, as seldom as the game's length allows.
class Recorder {
  public:
    bool recording = false; // between the start of play and the end of the game
    bool finished = false;  // a whole game is held in `game`
    Recording game;

    // Play begins: the generator's seed and, when the pointer has moved since start-up, its
    // last pixel, which the first rope starts from.
    void begin(uint32_t seed, bool pointerMoved, int lastX, int lastY);

    // A mouse event of the game's own buttons or a movement; ignored unless recording.
    void input(InputKind kind, int button, int x, int y);

    // A play frame has stepped `world` by `stepMs` milliseconds (replay/PlayFrame.h calls it).
    // Keeps a state check every framesPerStateCheck frames; the frame that ends the game
    // finishes the recording.
    void frameStepped(const World& world, uint32_t stepMs);

    // Forgets the game held.
    void clear();
};

// The one recorder of the running game.
extern Recorder recorder;

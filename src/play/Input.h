#pragma once
#include <cstdint>

// The one way mouse input reaches the world. The game's mouse handler records each event and
// then applies it here; a replay only applies the recorded events here; tests and the scripted
// player come in the same way. Pixels are the stage's: 0..stageWidth x 0..stageHeight with
// (0, 0) at the top-left corner, clamped to that range (clampToStage).

struct World;

enum class InputKind : uint8_t { Motion = 0, Press = 1, Release = 2 };

// The three buttons that play; others are never applied.
constexpr int leftButton = 0;
constexpr int middleButton = 1;
constexpr int rightButton = 2;

// Whether a button is one of the three: the mouse handler passes only these on, and a replay
// holding any other is refused.
constexpr bool isGameButton(int button) {
    return button == leftButton || button == middleButton || button == rightButton;
}

// What applying an event did beyond the world, for the caller to follow up.
enum class InputOutcome { Nothing, PlayStarted };

// A movement maps the pixel to the pointer's world point and feeds the rope drag. A press of any
// button moves the title to the instructions and the instructions into play (PlayStarted);
// during play a left press begins a rope at the pointer's point; on the game-over screen a press
// does nothing. A release, of any button on any screen, ends the rope being laid. A button
// event does not move the pointer: ropes start and end where it last moved.
InputOutcome applyInput(World& world, InputKind kind, int button, int stageX, int stageY);

// A pixel of the stage, the frame the game and its recordings work in.
struct StagePixel {
    int x;
    int y;
};

// The pixel held to the stage, edges included: the one clamp of every pointer pixel, for the
// world's mapping and the recording alike.
StagePixel clampToStage(int x, int y);

// The world point under a stage pixel, clamped to the stage: x from -50 (left edge) to 50,
// y from 75 (top edge) to 0.
struct WorldPoint {
    float x;
    float y;
};
WorldPoint stageToWorld(int stageX, int stageY);
// The stage pixel a world point was mapped from: stageToWorld's inverse, exact for every pixel of
// the stage, edges included, so the pixel of the pointer's point (World::pointer) is the pixel it
// last moved to, held to the stage. A point off the stage gives the nearest pixel on it.
StagePixel worldToStage(WorldPoint point);

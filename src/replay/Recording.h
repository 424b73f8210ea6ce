#pragma once
#include "play/Input.h"

#include <cstdint>
#include <vector>

struct World;

// One game as it was played, from the press that starts play to the frame that ends it: enough
// to run its world again and reach the same state, on every build of the same rules and
// arithmetic (replay/BuildIdentity.h).

// A state check is kept after every this many frames.
constexpr uint32_t framesPerStateCheck = 60;

// A mouse event between two frames, as the game's Mouse received it. The pixel is already
// clamped to the window (0..windowWidth x 0..windowHeight, edges included), which changes
// nothing, since the mouse clamps to exactly that range before mapping.
struct InputEvent {
    uint32_t beforeFrame; // how many frames had been stepped when it came
    InputKind kind;
    uint8_t button; // GLUT's button, 0..2; 0 for a motion
    uint16_t x;     // window pixel
    uint16_t y;
};

struct Recording {
    uint32_t seed = 0;                 // the value the random generator was seeded with
    std::vector<uint8_t> stepsMs;      // each frame's step in whole milliseconds, 0..120
    std::vector<InputEvent> events;    // in the order they came
    std::vector<uint64_t> stateHashes; // [k]: the world after frame (k + 1) * framesPerStateCheck
    uint64_t finalHash = 0;            // the world after the last frame
    int32_t finalScore = 0;

    uint32_t frameCount() const { return static_cast<uint32_t>(stepsMs.size()); }
};

// FNV-1a 64 over a world's state (play/WorldState.h): every field of every part, in the order
// the parts list them.
uint64_t worldStateHash(const World& world);

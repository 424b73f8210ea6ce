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

// What play can make, which the reader holds every replay to before anything is re-run. A
// frame's step is the frame clock's elapsed milliseconds, so the uncapped steps of a stretch of
// consecutive frames add up to its real time within a millisecond, and a capped frame counts
// 120 ms however long it stalled (one frame, however long). Every frame draws the whole window
// and swaps it on the X server, which takes well over 50 us even on the fastest machine
// without vertical sync: every stretch of frames of S ms of steps holds at most
// framesPerMsAtMost * (S + 1) frames (20 frames of 0 ms in a row, and no more).
constexpr uint32_t framesPerMsAtMost = 20;
// Pointer movements and presses come from the X server at the rate of the mouse's reports,
// 1000 a second for most mice and 8000 for the fastest. The events between frames came in the
// time up to the next frame's end, and a stall may leave a queue of events that a capped frame
// hides: every stretch of frames of S ms carries at most
// eventsPerMsAtMost * (S + maxFrameStepMs) + eventsBeyondPlay mouse events.
constexpr uint32_t eventsPerMsAtMost = 10;
constexpr uint32_t eventsBeyondPlay = 10000;

// A mouse event between two frames, as the game's Mouse received it. The pixel is the stage's,
// held to it (clampToStage, play/Input.h), which changes nothing, since the world's mapping
// holds it to exactly that range too.
struct InputEvent {
    uint32_t beforeFrame; // how many frames had been stepped when it came
    InputKind kind;
    uint8_t button; // GLUT's button, 0..2; 0 for a motion
    uint16_t x;     // stage pixel
    uint16_t y;
};

struct Recording {
    uint32_t seed = 0;                 // the value the random generator was seeded with
    std::vector<uint8_t> stepsMs;      // each frame's step in whole milliseconds, 0..120
    std::vector<InputEvent> events;    // in the order they came
    std::vector<uint64_t> stateHashes; // [k]: the world after frame (k + 1) * framesPerStateCheck
    uint64_t finalHash = 0;            // the world after the last frame
    // The record of the world's points (World::points) after the last frame, as the replay's
    // header keeps it: a re-run must end with exactly these.
    int32_t points = 0;

    uint32_t frameCount() const { return static_cast<uint32_t>(stepsMs.size()); }
    // The milliseconds of play: every step the world took, from the press that began play to
    // the frame that ended it. Time the window waited hidden is no step.
    uint64_t playedMs() const {
        uint64_t ms = 0;
        for (const uint8_t step : stepsMs) {
            ms += step;
        }
        return ms;
    }
};

// FNV-1a 64 over a world's state (play/WorldState.h): every field of every part, in the order
// the parts list them.
uint64_t worldStateHash(const World& world);

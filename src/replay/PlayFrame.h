#pragma once
#include <cstdint>

class Recorder;
struct World;

// One play frame of a world: it steps by `stepMs` milliseconds (held to the longest step,
// play/FrameClock.h), then the recorder, when there is one, keeps the step and the state checks.
// The one home of "step, then record": the game's own frames, a replay's, the tests' and the
// benchmark's all come through here.
void playFrame(World& world, uint32_t stepMs, Recorder* recorder = nullptr);

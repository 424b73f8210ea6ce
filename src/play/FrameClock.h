#pragma once
#include <cstdint>

// The longest step the world may take in one frame, in seconds. Time beyond it after a stall
// is dropped, not carried over.
constexpr double maxFrameStep = 0.12;
// The same in whole milliseconds: a step of this many milliseconds is exactly maxFrameStep.
constexpr uint32_t maxFrameStepMs = 120;

struct FrameStep {
    double dt;   // seconds, 0 .. maxFrameStep
    bool capped; // the real step was longer than maxFrameStep
};

// The step between two readings of GLUT's millisecond clock. The difference is taken as an
// unsigned 32-bit value, so a clock that wraps around still gives the true short step.
FrameStep frameStepBetween(uint32_t lastMs, uint32_t nowMs);

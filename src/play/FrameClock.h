#pragma once
#include <cstdint>

// The longest step the world takes in one frame, in milliseconds: 0.12 s. Time beyond it after a
// stall is dropped, not carried over; a recording keeps each step as the world took it.
constexpr uint32_t maxFrameStepMs = 120;

// A step held to the longest: the one place the cap applies, to the clock's steps and to a
// recording's alike.
constexpr uint32_t capFrameStep(uint32_t stepMs) {
    return stepMs > maxFrameStepMs ? maxFrameStepMs : stepMs;
}

struct FrameStep {
    uint32_t ms; // 0 .. maxFrameStepMs
    bool capped; // the real step was longer than maxFrameStepMs
};

// The step between two readings of a millisecond clock. The difference is taken as an unsigned
// 32-bit value, so a clock that wraps around still gives the true short step.
FrameStep frameStepBetween(uint32_t lastMs, uint32_t nowMs);

// The world's seconds for a step of `stepMs` milliseconds, 0 .. maxFrameStepMs: the one place a
// step's milliseconds become seconds.
float frameSeconds(uint32_t stepMs);

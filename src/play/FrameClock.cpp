/*
 * Turns two clock readings into a capped step: 1000 and 1130 give 120 ms, marked capped.
 */
#include "play/FrameClock.h"

FrameStep frameStepBetween(uint32_t lastMs, uint32_t nowMs) {
    const uint32_t elapsedMs = nowMs - lastMs;
    return {capFrameStep(elapsedMs), elapsedMs > maxFrameStepMs};
}

float frameSeconds(uint32_t stepMs) {
    return static_cast<float>(static_cast<double>(stepMs) * 0.001);
}

#include "play/FrameClock.h"

FrameStep frameStepBetween(uint32_t lastMs, uint32_t nowMs) {
    const uint32_t elapsedMs = nowMs - lastMs;
    double dt = static_cast<double>(elapsedMs) * 0.001;
    if (dt > maxFrameStep) {
        return {maxFrameStep, true};
    }
    return {dt, false};
}

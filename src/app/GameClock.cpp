/*
 * Turns successive clock readings into frame steps, moving the base reading on at each tick.
 */
#include "app/GameClock.h"

FrameStep GameClock::tick(uint32_t readingMs) {
    nowMs = readingMs;
    const FrameStep step = frameStepBetween(lastMs, nowMs);
    lastMs = nowMs;
    return step;
}

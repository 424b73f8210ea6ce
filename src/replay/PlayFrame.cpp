/*
 * Caps the step once and hands the same number to world and recorder, so the recorder gets the
 * step actually played.
 */
#include "replay/PlayFrame.h"

#include "play/FrameClock.h"
#include "play/WorldReset.h"
#include "replay/Recorder.h"

void playFrame(World& world, uint32_t stepMs, Recorder* recorder) {
    const uint32_t ms = capFrameStep(stepMs);
    stepWorld(world, frameSeconds(ms));
    if (recorder != nullptr) {
        recorder->frameStepped(world, ms);
    }
}

// libFuzzer entry for the replay reader. Inputs are stamped with a build identity of their own
// (version "fuzz", rules 1, arithmetic 1, build "seed"), which the seed maker writes too, so the
// search reaches past the header.
//
// Every input must be refused with one line, or read into a recording that keeps the reader's
// promises: steps within 0..120 ms, pixels within the window, buttons 0..2, a state check for
// every 60 frames, events in frame order, no more frames than the bytes can hold and at most 20
// frames and 10 mouse events a millisecond of play (and 10000 more events); written again
// and read back, the same recording. Runs set -malloc_limit_mb=2, and inputs are a few KiB, so
// an allocation sized by a count in the file rather than by its bytes is a finding.
#include "play/FrameClock.h"
#include "play/World.h"
#include "replay/ReplayFile.h"

#include <cstdio>
#include <cstdlib>

namespace {

const BuildIdentity fuzzBuild = {"fuzz", 1, 1, "seed"};

void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "the replay reader broke a promise: %s\n", what);
        std::abort();
    }
}

bool sameRecording(const Recording& a, const Recording& b) {
    if (a.seed != b.seed || a.stepsMs != b.stepsMs || a.stateHashes != b.stateHashes ||
        a.finalHash != b.finalHash || a.points != b.points || a.events.size() != b.events.size()) {
        return false;
    }
    for (size_t i = 0; i < a.events.size(); ++i) {
        const InputEvent& x = a.events[i];
        const InputEvent& y = b.events[i];
        if (x.beforeFrame != y.beforeFrame || x.kind != y.kind || x.button != y.button ||
            x.x != y.x || x.y != y.y) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const DecodedReplay decoded = decodeReplay(data, size, fuzzBuild);
    if (!decoded.ok) {
        require(!decoded.problem.empty(), "a refused replay says why");
        require(decoded.problem.find('\n') == std::string::npos, "on one line");
        return 0;
    }
    const Recording& r = decoded.recording;
    require(r.frameCount() > 0, "a replay has a frame");
    require(r.frameCount() <= size * framesPerStateCheck, "frames are bounded by the bytes");
    require(r.events.size() <= size, "events are bounded by the bytes");
    require(r.stateHashes.size() == r.frameCount() / framesPerStateCheck,
            "one state check for every 60 frames");
    require(r.points >= 0, "the score is not negative");
    uint64_t playMs = 0;
    for (uint8_t step : r.stepsMs) {
        require(step <= maxFrameStepMs, "steps within 0..120 ms");
        playMs += step;
    }
    require(r.frameCount() <= framesPerMsAtMost * (playMs + 1), "frames that play could make");
    require(r.events.size() <= eventsPerMsAtMost * (playMs + maxFrameStepMs) + eventsBeyondPlay,
            "mouse events that play could make");
    uint32_t lastFrame = 0;
    for (const InputEvent& e : r.events) {
        require(e.x <= stageWidth && e.y <= stageHeight, "pixels within the stage");
        require(e.button <= 2, "buttons 0..2");
        require(e.beforeFrame >= lastFrame && e.beforeFrame <= r.frameCount(),
                "events in frame order");
        lastFrame = e.beforeFrame;
    }
    const std::vector<uint8_t> again = encodeReplay(r, fuzzBuild);
    const DecodedReplay reread = decodeReplay(again.data(), again.size(), fuzzBuild);
    require(reread.ok, "a recording written again is read");
    require(sameRecording(reread.recording, r), "and is the same recording");
    return 0;
}

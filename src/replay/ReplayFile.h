#pragma once
#include "replay/BuildIdentity.h"
#include "replay/Recording.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The replay format (docs/REPLAY.md): a small header naming the rules and arithmetic the game was
// played with and the build that made it, then a compact stream of frames, input events and
// state checks.

// The format written. Format 1 (no rules or arithmetic in the header; re-run only by the build
// that made it) is still read.
constexpr uint16_t replayFormatVersion = 2;
constexpr uint16_t firstFormatVersion = 1;

// The replay as bytes, stamped with `build`.
std::vector<uint8_t> encodeReplay(const Recording& recording,
                                  const BuildIdentity& build = currentBuild());

struct DecodedReplay {
    bool ok = false;
    // A sound replay that this build does not re-run: made with other rules or arithmetic, or a
    // format 1 replay of another build. Its recording holds the final score only.
    bool otherBuild = false;
    BuildIdentity madeBy; // as the header says
    Recording recording;
    std::string problem; // one line, when not ok
};

// Reads a replay for re-running on the build `expected` (this one unless told). Counts in the
// file are never trusted: what is kept grows only with what the bytes hold. Anything wrong gives
// one line naming what and where.
DecodedReplay decodeReplay(const uint8_t* data, size_t size,
                           const BuildIdentity& expected = currentBuild());

// decodeReplay on a whole file; the problem starts with the file's name.
DecodedReplay readReplayFile(const std::string& path);

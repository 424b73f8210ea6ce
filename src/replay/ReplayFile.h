#pragma once
#include "replay/Recording.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The replay format (docs/REPLAY.md): a small header naming the game's version and build, then
// a compact stream of frames, input events and state checks.

constexpr uint16_t replayFormatVersion = 1;

// Which build made a replay. Only the same version and build id may re-run it.
struct BuildIdentity {
    std::string version; // the game's version, e.g. "1.0.0"
    std::string buildId; // the executable's GNU build id in hex; "none" when it has none
};

// This executable's identity: ZORVANE_VERSION and the build-id note of the main program.
const BuildIdentity& currentBuild();

// The replay as bytes, stamped with `build`.
std::vector<uint8_t> encodeReplay(const Recording& recording,
                                  const BuildIdentity& build = currentBuild());

struct DecodedReplay {
    bool ok = false;
    Recording recording;
    std::string problem; // one line, when not ok
};

// Reads a replay made by the build `expected` (this one unless told). Counts in the file are
// never trusted: what is kept grows only with what the bytes hold. Anything wrong gives one
// line naming what and where.
DecodedReplay decodeReplay(const uint8_t* data, size_t size,
                           const BuildIdentity& expected = currentBuild());

// decodeReplay on a whole file; the problem starts with the file's name.
DecodedReplay readReplayFile(const std::string& path);

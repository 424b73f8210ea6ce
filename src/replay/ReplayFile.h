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

// One record of a replay's stream.
struct ReplayRecord {
    enum Kind : uint8_t { Frames, Event, StateCheck, End } kind = Frames;
    uint8_t stepMs = 0; // Frames: each frame's step, 0..maxFrameStepMs
    uint32_t count = 0; // Frames: how many, 1..framesPerStateCheck
    InputEvent event{}; // Event, its pixel already added up from the movements before it
    uint64_t hash = 0;  // StateCheck, End
};

// Reads a stream's records in order, each whole and within its own ranges (steps, run lengths,
// buttons, pixels); where they stand in the game is the reader's rule. Holds nothing but its
// place, so copies are cheap.
class ReplayCursor {
  public:
    // The stream `size` bytes at `stream`, which begins `firstByte` bytes into its file.
    ReplayCursor(const uint8_t* stream, size_t size, size_t firstByte = 0);
    // The next record; false, with one line in `problem`, where the bytes hold none.
    bool next(ReplayRecord& record, std::string& problem);
    // The bytes of the stream read so far.
    size_t offset() const { return static_cast<size_t>(at - start); }

  private:
    const uint8_t* at;
    const uint8_t* end;
    const uint8_t* start;
    size_t firstByte;
    uint32_t framesRead = 0;
    int x = 0; // the last event's pixel: movements are stored from it
    int y = 0;
};

// A replay read and held to every rule, kept as its own bytes: a re-run reads its records from
// them as it goes, so that what checking and re-running a file hold is the file itself and a
// fixed amount, never a list as long as the game.
struct CheckedReplay {
    bool ok = false;
    bool otherBuild = false; // as DecodedReplay's
    BuildIdentity madeBy;
    std::string problem; // one line, when not ok
    uint32_t seed = 0;
    uint32_t frames = 0;
    int32_t points = 0; // the header's record of the world's points after the last frame
    uint64_t finalHash = 0;
    std::vector<uint8_t> bytes; // the whole file
    size_t streamAt = 0;        // where its stream begins
};

// Holds `bytes` to every rule (as decodeReplay does) without making a recording of them.
CheckedReplay checkReplay(std::vector<uint8_t> bytes,
                          const BuildIdentity& expected = currentBuild());

// Reads a whole file into `bytes`. Returns an empty string, or one line that starts with the
// file's name; a file larger than any replay, or a device that never ends, is refused.
std::string readReplayBytes(const std::string& path, std::vector<uint8_t>& bytes);

// checkReplay on a whole file; the problem starts with the file's name.
CheckedReplay readCheckedReplayFile(const std::string& path);

// Reads a replay for re-running on the build `expected` (this one unless told) into a recording.
// Counts in the file are never trusted: what is kept grows only with what the bytes hold, and a
// file that no play could have made (more than framesPerMsAtMost frames or eventsPerMsAtMost
// mouse events a millisecond of play, Recording.h) is refused at the frame that shows it.
// Anything wrong gives one line naming what and where.
DecodedReplay decodeReplay(const uint8_t* data, size_t size,
                           const BuildIdentity& expected = currentBuild());

// decodeReplay on a whole file; the problem starts with the file's name.
DecodedReplay readReplayFile(const std::string& path);

#include "replay/ReplayFile.h"

#include "files/Files.h"

#include "play/Arithmetic.h"
#include "play/FrameClock.h"
#include "play/Input.h"
#include "play/World.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

constexpr char magic[8] = {'Z', 'R', 'V', 'N', 'R', 'P', 'L', 'Y'};

// Stream records. A byte up to lastStepByte is one frame of that many milliseconds (only
// 0..maxFrameStepMs are valid); the rest are tags.
constexpr uint8_t lastStepByte = 0xEF;
constexpr uint8_t tagFrameRun = 0xF0;   // step byte, varint count: that many frames of one step
constexpr uint8_t tagMotion = 0xF1;     // zigzag varint dx, dy from the last event's pixel
constexpr uint8_t tagPress = 0xF2;      // button byte, then as a motion
constexpr uint8_t tagRelease = 0xF3;    // button byte, then as a motion
constexpr uint8_t tagStateCheck = 0xF4; // 8 bytes: the world's hash after this frame
constexpr uint8_t tagEnd = 0xF5;        // 8 bytes: the world's hash after the last frame
// Runs shorter than this are written as single step bytes, which are no longer.
constexpr uint32_t shortestRun = 3;
constexpr size_t longestText = 255;
// A replay takes a few KiB a minute of play; a file larger than this is no replay.
constexpr size_t largestReplayFile = size_t{64} << 20;

// ---- Writing.

void putU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}
void putU64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}
void putText(std::vector<uint8_t>& out, const std::string& text) {
    const size_t size = std::min(text.size(), longestText);
    out.push_back(static_cast<uint8_t>(size));
    out.insert(out.end(), text.begin(), text.begin() + static_cast<long>(size));
}
void putVarint(std::vector<uint8_t>& out, uint32_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<uint8_t>(v));
}
uint32_t zigzag(int32_t v) {
    return (static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(v >> 31);
}

void putEvent(std::vector<uint8_t>& out, const InputEvent& e, int& lastX, int& lastY) {
    switch (e.kind) {
    case InputKind::Motion:
        out.push_back(tagMotion);
        break;
    case InputKind::Press:
        out.push_back(tagPress);
        out.push_back(e.button);
        break;
    case InputKind::Release:
        out.push_back(tagRelease);
        out.push_back(e.button);
        break;
    }
    putVarint(out, zigzag(e.x - lastX));
    putVarint(out, zigzag(e.y - lastY));
    lastX = e.x;
    lastY = e.y;
}

// ---- Reading.

class Reader {
  public:
    Reader(const uint8_t* data, size_t size) : at(data), end(data + size), start(data) {}
    size_t left() const { return static_cast<size_t>(end - at); }
    size_t offset() const { return static_cast<size_t>(at - start); }
    bool u8(uint8_t& v) {
        if (left() < 1) {
            return false;
        }
        v = *at++;
        return true;
    }
    bool u16(uint16_t& v) {
        if (left() < 2) {
            return false;
        }
        v = static_cast<uint16_t>(at[0] | at[1] << 8);
        at += 2;
        return true;
    }
    bool u32(uint32_t& v) {
        if (left() < 4) {
            return false;
        }
        v = 0;
        for (int i = 3; i >= 0; --i) {
            v = v << 8 | at[i];
        }
        at += 4;
        return true;
    }
    bool u64(uint64_t& v) {
        if (left() < 8) {
            return false;
        }
        v = 0;
        for (int i = 7; i >= 0; --i) {
            v = v << 8 | at[i];
        }
        at += 8;
        return true;
    }
    bool text(std::string& v) {
        uint8_t size = 0;
        if (!u8(size) || left() < size) {
            return false;
        }
        v.assign(reinterpret_cast<const char*>(at), size);
        at += size;
        return true;
    }
    // At most five bytes, and a value that fits 32 bits. Sets `bad` for a longer one.
    bool varint(uint32_t& v, bool& bad) {
        uint64_t value = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            uint8_t byte = 0;
            if (!u8(byte)) {
                return false;
            }
            value |= static_cast<uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) {
                if (value > UINT32_MAX) {
                    bad = true;
                    return false;
                }
                v = static_cast<uint32_t>(value);
                return true;
            }
        }
        bad = true;
        return false;
    }

  private:
    const uint8_t* at;
    const uint8_t* end;
    const uint8_t* start;
};

// Text from the file as it may be shown on one line: anything but printable ASCII as '?'.
std::string printable(const std::string& text) {
    std::string shown = text;
    for (char& c : shown) {
        if (c < 0x20 || c > 0x7e) {
            c = '?';
        }
    }
    return shown;
}

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
    char line[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(line, sizeof line, pattern, args);
    va_end(args);
    return line;
}

// Empty when this build re-runs a replay made by `made`; otherwise the one line that says why
// not, naming both builds.
std::string refusal(uint16_t version, const BuildIdentity& made, const BuildIdentity& here) {
    if (version == firstFormatVersion) {
        if (made.version == here.version && made.buildId == here.buildId) {
            return "";
        }
        return format("made by zorvane %.64s build %.80s, this is zorvane %.64s build %.80s; a "
                      "replay of format 1 re-runs only on the build that made it",
                      printable(made.version).c_str(), printable(made.buildId).c_str(),
                      here.version.c_str(), here.buildId.c_str());
    }
    if (made.rules == here.rules && made.arithmetic == here.arithmetic) {
        return "";
    }
    return format("made with rules %u arithmetic %s (zorvane %.64s build %.80s), this build has "
                  "rules %u arithmetic %s; a replay re-runs only with its own rules and "
                  "arithmetic",
                  made.rules, fingerprintText(made.arithmetic).c_str(),
                  printable(made.version).c_str(), printable(made.buildId).c_str(), here.rules,
                  fingerprintText(here.arithmetic).c_str());
}

} // namespace

std::vector<uint8_t> encodeReplay(const Recording& recording, const BuildIdentity& build) {
    std::vector<uint8_t> stream;
    const uint32_t frames = recording.frameCount();
    size_t nextEvent = 0;
    int lastX = 0;
    int lastY = 0;
    uint32_t frame = 0;
    while (frame < frames) {
        while (nextEvent < recording.events.size() &&
               recording.events[nextEvent].beforeFrame <= frame) {
            putEvent(stream, recording.events[nextEvent++], lastX, lastY);
        }
        // A run of one step ends at the next event or state check.
        const uint8_t step = recording.stepsMs[frame];
        uint32_t limit = (frame / framesPerStateCheck + 1) * framesPerStateCheck;
        limit = std::min(limit, frames);
        if (nextEvent < recording.events.size()) {
            limit = std::min(limit, std::max(recording.events[nextEvent].beforeFrame, frame + 1));
        }
        uint32_t run = 1;
        while (frame + run < limit && recording.stepsMs[frame + run] == step) {
            ++run;
        }
        if (run >= shortestRun) {
            stream.push_back(tagFrameRun);
            stream.push_back(step);
            putVarint(stream, run);
        } else {
            stream.insert(stream.end(), run, step);
        }
        frame += run;
        if (frame % framesPerStateCheck == 0) {
            const size_t check = frame / framesPerStateCheck - 1;
            stream.push_back(tagStateCheck);
            putU64(stream, check < recording.stateHashes.size() ? recording.stateHashes[check] : 0);
        }
    }
    // Events after the last frame change nothing a re-run compares, but a file read in is
    // written out whole.
    while (nextEvent < recording.events.size()) {
        putEvent(stream, recording.events[nextEvent++], lastX, lastY);
    }
    stream.push_back(tagEnd);
    putU64(stream, recording.finalHash);

    std::vector<uint8_t> out(magic, magic + sizeof magic);
    putU16(out, replayFormatVersion);
    putText(out, build.version);
    putU32(out, build.rules);
    putU64(out, build.arithmetic);
    putText(out, build.buildId);
    putU32(out, recording.seed);
    putU32(out, frames);
    putU32(out, static_cast<uint32_t>(recording.points));
    putU32(out, static_cast<uint32_t>(stream.size()));
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

// ---- The stream's records.

ReplayCursor::ReplayCursor(const uint8_t* stream, size_t size, size_t firstByte)
    : at(stream), end(stream + size), start(stream), firstByte(firstByte) {}

bool ReplayCursor::next(ReplayRecord& record, std::string& problem) {
    Reader in(at, static_cast<size_t>(end - at));
    const size_t base = firstByte + offset();
    bool badNumber = false;
    const auto truncated = [&] {
        problem = badNumber
                      ? format("bad number at byte %zu", base + in.offset())
                      : format("truncated at byte %zu, frame %u", base + in.offset(), framesRead);
        return false;
    };
    uint8_t tag = 0;
    if (!in.u8(tag)) {
        return truncated();
    }
    if (tag <= lastStepByte || tag == tagFrameRun) {
        record.kind = ReplayRecord::Frames;
        record.count = 1;
        record.stepMs = tag;
        if (tag == tagFrameRun) {
            if (!in.u8(record.stepMs) || !in.varint(record.count, badNumber)) {
                return truncated();
            }
            if (record.count == 0 || record.count > framesPerStateCheck) {
                problem = format("run of %u frames at frame %u: a run holds 1..%u", record.count,
                                 framesRead + 1, framesPerStateCheck);
                return false;
            }
        }
        if (record.stepMs > maxFrameStepMs) {
            problem = format("step of %u ms at frame %u is outside 0..%u ms", record.stepMs,
                             framesRead + 1, maxFrameStepMs);
            return false;
        }
        framesRead += record.count;
    } else if (tag == tagMotion || tag == tagPress || tag == tagRelease) {
        record.kind = ReplayRecord::Event;
        InputEvent& e = record.event;
        e.beforeFrame = framesRead;
        e.kind = tag == tagMotion  ? InputKind::Motion
                 : tag == tagPress ? InputKind::Press
                                   : InputKind::Release;
        e.button = 0;
        if (tag != tagMotion) {
            if (!in.u8(e.button)) {
                return truncated();
            }
            if (!isGameButton(e.button)) {
                problem = format("button %u at frame %u: only buttons %d..%d are played", e.button,
                                 e.beforeFrame + 1, leftButton, rightButton);
                return false;
            }
        }
        uint32_t dx = 0;
        uint32_t dy = 0;
        if (!in.varint(dx, badNumber) || !in.varint(dy, badNumber)) {
            return truncated();
        }
        const int32_t sx = static_cast<int32_t>((dx >> 1) ^ (0u - (dx & 1)));
        const int32_t sy = static_cast<int32_t>((dy >> 1) ^ (0u - (dy & 1)));
        const int64_t px = static_cast<int64_t>(x) + sx;
        const int64_t py = static_cast<int64_t>(y) + sy;
        if (px < 0 || px > stageWidth || py < 0 || py > stageHeight) {
            problem = format("pixel (%lld, %lld) at frame %u is outside the %dx%d stage",
                             static_cast<long long>(px), static_cast<long long>(py),
                             e.beforeFrame + 1, stageWidth, stageHeight);
            return false;
        }
        x = static_cast<int>(px);
        y = static_cast<int>(py);
        e.x = static_cast<uint16_t>(x);
        e.y = static_cast<uint16_t>(y);
    } else if (tag == tagStateCheck || tag == tagEnd) {
        record.kind = tag == tagStateCheck ? ReplayRecord::StateCheck : ReplayRecord::End;
        if (!in.u64(record.hash)) {
            return truncated();
        }
    } else {
        problem = format("unknown record 0x%02x at byte %zu", tag, base);
        return false;
    }
    at += in.offset();
    return true;
}

namespace {

// The busiest stretch of consecutive frames that ends at the last frame added: the one whose
// count (of frames, or of mouse events) most exceeds what its milliseconds allow at `perMs` a
// millisecond. Each frame extends the stretch before it while that one exceeds its allowance,
// else starts a new one, so every stretch is weighed and the file is refused at the frame that
// shows its fault.
class BusiestStretch {
  public:
    explicit BusiestStretch(uint32_t perMs) : perMs(perMs) {}
    void add(uint64_t n, uint32_t stepMs) {
        if (excess <= 0) {
            excess = 0;
            count = 0;
            ms = 0;
        }
        excess += static_cast<int64_t>(n) - static_cast<int64_t>(perMs) * stepMs;
        count += n;
        ms += stepMs;
    }
    // How far the stretch, with `more` to come, exceeds its allowance.
    int64_t excessWith(uint64_t more) const {
        return std::max<int64_t>(excess, 0) + static_cast<int64_t>(more);
    }
    uint64_t countWith(uint64_t more) const { return (excess > 0 ? count : 0) + more; }
    uint64_t msOf() const { return excess > 0 ? ms : 0; }

  private:
    uint32_t perMs;
    int64_t excess = 0;
    uint64_t count = 0;
    uint64_t ms = 0;
};

// Reads a replay and holds it to every rule of the format and of play; the recording it holds
// is built in `into` when one is given. The stream's records are read once, in order, and
// nothing is kept of them but counts, so that a file is refused at the record that shows its
// fault, and its checking holds no more than its bytes.
CheckedReplay examine(const uint8_t* data, size_t size, const BuildIdentity& here,
                      Recording* into) {
    CheckedReplay result;
    const auto failure = [&](std::string problem) {
        result.ok = false;
        result.problem = std::move(problem);
        return result;
    };
    if (size == 0) {
        return failure("empty file, no replay in it");
    }
    Reader in(data, size);
    if (size < sizeof magic || std::memcmp(data, magic, sizeof magic) != 0) {
        return failure("not a zorvane replay (wrong magic)");
    }
    uint8_t skipped = 0;
    for (size_t i = 0; i < sizeof magic; ++i) {
        in.u8(skipped);
    }
    uint16_t version = 0;
    if (!in.u16(version)) {
        return failure("truncated header: no format version");
    }
    if (version != replayFormatVersion && version != firstFormatVersion) {
        return failure(format("replay format version %u, this game reads versions %u and %u",
                              version, firstFormatVersion, replayFormatVersion));
    }
    BuildIdentity& made = result.madeBy;
    if (!in.text(made.version) ||
        (version == replayFormatVersion && (!in.u32(made.rules) || !in.u64(made.arithmetic))) ||
        !in.text(made.buildId)) {
        return failure("truncated header: no game version, rules, arithmetic or build id");
    }
    uint32_t frames = 0;
    uint32_t score = 0;
    uint32_t streamSize = 0;
    if (!in.u32(result.seed) || !in.u32(frames) || !in.u32(score) || !in.u32(streamSize)) {
        return failure("truncated header: no seed, frame count, score or stream size");
    }
    if (static_cast<int32_t>(score) < 0) {
        return failure(format("final score %d is negative", static_cast<int32_t>(score)));
    }
    result.points = static_cast<int32_t>(score);
    result.frames = frames;
    if (into != nullptr) {
        into->seed = result.seed;
        into->points = result.points;
    }
    result.problem = refusal(version, made, here);
    if (!result.problem.empty()) {
        result.otherBuild = true;
        return result;
    }
    if (frames == 0) {
        return failure("frame count 0: a game has at least one frame");
    }
    if (streamSize != in.left()) {
        return failure(format("stream of %u bytes announced, %zu in the file (truncated or "
                              "damaged)",
                              streamSize, in.left()));
    }
    result.streamAt = in.offset();

    ReplayCursor cursor(data + result.streamAt, streamSize, result.streamAt);
    uint32_t done = 0;   // frames read
    uint32_t checks = 0; // state checks read
    // What no play could have made is refused where it shows, before anything after it is
    // read or re-run: a stretch of S ms holds at most framesPerMsAtMost * (S + 1) frames and
    // eventsPerMsAtMost * (S + maxFrameStepMs) + eventsBeyondPlay events (Recording.h).
    BusiestStretch busyFrames(framesPerMsAtMost);
    BusiestStretch busyEvents(eventsPerMsAtMost);
    const int64_t framesAllowed = framesPerMsAtMost;
    const int64_t eventsAllowed = int64_t{eventsPerMsAtMost} * maxFrameStepMs + eventsBeyondPlay;
    uint64_t waiting = 0; // events read since the last frame
    const auto tooManyEvents = [&](uint64_t more) {
        return format("%llu mouse events in %llu ms of play up to frame %u: a mouse reports at "
                      "most %u events a millisecond",
                      static_cast<unsigned long long>(busyEvents.countWith(more)),
                      static_cast<unsigned long long>(busyEvents.msOf()), done + 1,
                      eventsPerMsAtMost);
    };
    bool ended = false;
    const auto checkDue = [&] {
        return done > 0 && done % framesPerStateCheck == 0 && checks != done / framesPerStateCheck;
    };
    while (!ended) {
        ReplayRecord record;
        std::string problem;
        if (!cursor.next(record, problem)) {
            return failure(problem);
        }
        switch (record.kind) {
        case ReplayRecord::Frames:
            // Nothing comes between a multiple of framesPerStateCheck and its check.
            if (checkDue()) {
                return failure(format("state check missing after frame %u", done));
            }
            if (record.count > frames - done) {
                return failure(format("more frames than the %u the header announces", frames));
            }
            if (done % framesPerStateCheck + record.count > framesPerStateCheck) {
                return failure(format("run of %u frames at frame %u crosses the state check "
                                      "after frame %u",
                                      record.count, done + 1,
                                      (done / framesPerStateCheck + 1) * framesPerStateCheck));
            }
            for (uint32_t i = 0; i < record.count; ++i) {
                busyEvents.add(waiting, record.stepMs);
                waiting = 0;
                busyFrames.add(1, record.stepMs);
                ++done;
                if (busyEvents.excessWith(0) > eventsAllowed) {
                    return failure(tooManyEvents(0));
                }
                if (busyFrames.excessWith(0) > framesAllowed) {
                    return failure(format("%llu frames in %llu ms of play up to frame %u: the "
                                          "game draws at most %u frames a millisecond",
                                          static_cast<unsigned long long>(busyFrames.countWith(0)),
                                          static_cast<unsigned long long>(busyFrames.msOf()), done,
                                          framesPerMsAtMost));
                }
                if (into != nullptr) {
                    into->stepsMs.push_back(record.stepMs);
                }
            }
            break;
        case ReplayRecord::Event:
            if (checkDue()) {
                return failure(format("state check missing after frame %u", done));
            }
            // Before the next frame's step is known, it may be the longest.
            ++waiting;
            if (busyEvents.excessWith(waiting) >
                eventsAllowed + int64_t{eventsPerMsAtMost} * maxFrameStepMs) {
                return failure(tooManyEvents(waiting));
            }
            if (into != nullptr) {
                into->events.push_back(record.event);
            }
            break;
        case ReplayRecord::StateCheck:
            if (!checkDue()) {
                return failure(format("state check out of place after frame %u", done));
            }
            ++checks;
            if (into != nullptr) {
                into->stateHashes.push_back(record.hash);
            }
            break;
        case ReplayRecord::End:
            if (busyEvents.excessWith(waiting) > eventsAllowed) {
                return failure(tooManyEvents(waiting));
            }
            result.finalHash = record.hash;
            if (into != nullptr) {
                into->finalHash = record.hash;
            }
            ended = true;
            break;
        }
    }
    const size_t after = streamSize - cursor.offset();
    if (after != 0) {
        return failure(format("%zu bytes after the end of the replay", after));
    }
    if (done != frames) {
        return failure(format("%u frames in the stream, the header announces %u", done, frames));
    }
    if (checks != frames / framesPerStateCheck) {
        return failure(format("state check missing after frame %u", frames));
    }
    result.ok = true;
    return result;
}

} // namespace

CheckedReplay checkReplay(std::vector<uint8_t> bytes, const BuildIdentity& here) {
    CheckedReplay checked = examine(bytes.data(), bytes.size(), here, nullptr);
    checked.bytes = std::move(bytes);
    return checked;
}

DecodedReplay decodeReplay(const uint8_t* data, size_t size, const BuildIdentity& here) {
    DecodedReplay result;
    const CheckedReplay checked = examine(data, size, here, &result.recording);
    result.ok = checked.ok;
    result.otherBuild = checked.otherBuild;
    result.madeBy = checked.madeBy;
    result.problem = checked.problem;
    if (!checked.ok) {
        // Of a refused file only the score is told.
        const int32_t score = result.recording.points;
        result.recording = Recording();
        result.recording.points = score;
    }
    return result;
}

std::string readReplayBytes(const std::string& path, std::vector<uint8_t>& bytes) {
    // Up to a bound no game comes near, so that a device or a pipe that never ends is refused.
    WholeFile whole = readFileWhole(path, largestReplayFile);
    bytes = std::move(whole.bytes);
    switch (whole.fault) {
    case WholeFile::Fault::None:
        return "";
    case WholeFile::Fault::CannotOpen:
        return path + ": cannot open: " + std::strerror(whole.error);
    case WholeFile::Fault::CannotRead:
        return path + ": cannot read: " + std::strerror(whole.error);
    case WholeFile::Fault::TooLarge:
        break;
    }
    return path + ": more than " + std::to_string(largestReplayFile >> 20) +
           " MiB, larger than any replay";
}

CheckedReplay readCheckedReplayFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    const std::string problem = readReplayBytes(path, bytes);
    if (!problem.empty()) {
        CheckedReplay unread;
        unread.problem = problem;
        return unread;
    }
    CheckedReplay checked = checkReplay(std::move(bytes));
    if (!checked.ok) {
        checked.problem = path + ": " + checked.problem;
    }
    return checked;
}

DecodedReplay readReplayFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    const std::string problem = readReplayBytes(path, bytes);
    if (!problem.empty()) {
        DecodedReplay unread;
        unread.problem = problem;
        return unread;
    }
    DecodedReplay decoded = decodeReplay(bytes.data(), bytes.size());
    if (!decoded.ok) {
        decoded.problem = path + ": " + decoded.problem;
    }
    return decoded;
}

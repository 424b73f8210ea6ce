#include "replay/ReplayFile.h"

#include "play/Arithmetic.h"
#include "play/FrameClock.h"
#include "play/World.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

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

DecodedReplay failure(std::string problem) {
    DecodedReplay result;
    result.problem = std::move(problem);
    return result;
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
    putU32(out, static_cast<uint32_t>(recording.finalScore));
    putU32(out, static_cast<uint32_t>(stream.size()));
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

DecodedReplay decodeReplay(const uint8_t* data, size_t size, const BuildIdentity& here) {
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
    DecodedReplay result;
    BuildIdentity& made = result.madeBy;
    if (!in.text(made.version) ||
        (version == replayFormatVersion && (!in.u32(made.rules) || !in.u64(made.arithmetic))) ||
        !in.text(made.buildId)) {
        return failure("truncated header: no game version, rules, arithmetic or build id");
    }
    Recording& r = result.recording;
    uint32_t frames = 0;
    uint32_t score = 0;
    uint32_t streamSize = 0;
    if (!in.u32(r.seed) || !in.u32(frames) || !in.u32(score) || !in.u32(streamSize)) {
        return failure("truncated header: no seed, frame count, score or stream size");
    }
    if (static_cast<int32_t>(score) < 0) {
        return failure(format("final score %d is negative", static_cast<int32_t>(score)));
    }
    r.finalScore = static_cast<int32_t>(score);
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

    int x = 0;
    int y = 0;
    uint64_t playMs = 0; // the steps of the frames read so far
    bool ended = false;
    bool badNumber = false;
    const auto truncated = [&] {
        return failure(
            badNumber ? format("bad number at byte %zu", in.offset())
                      : format("truncated at byte %zu, frame %u", in.offset(), r.frameCount()));
    };
    // Appends one frame; a frame after a multiple of framesPerStateCheck needs its check first.
    const auto addFrame = [&](uint8_t step, std::string& problem) {
        const uint32_t done = r.frameCount();
        if (step > maxFrameStepMs) {
            problem = format("step of %u ms at frame %u is outside 0..%u ms", step, done + 1,
                             maxFrameStepMs);
            return false;
        }
        if (done > 0 && done % framesPerStateCheck == 0 &&
            r.stateHashes.size() != done / framesPerStateCheck) {
            problem = format("state check missing after frame %u", done);
            return false;
        }
        if (done >= frames) {
            problem = format("more frames than the %u the header announces", frames);
            return false;
        }
        // A file that no play could have made is refused at the frame that shows it, before
        // anything is kept of the frames after it or re-run.
        playMs += step;
        if (done + 1 > framesPerMsAtMost * (playMs + 1)) {
            problem = format("%u frames in %llu ms of play at frame %u: the game draws at most "
                             "%u frames a millisecond",
                             done + 1, static_cast<unsigned long long>(playMs), done + 1,
                             framesPerMsAtMost);
            return false;
        }
        r.stepsMs.push_back(step);
        return true;
    };

    while (!ended) {
        uint8_t tag = 0;
        if (!in.u8(tag)) {
            return truncated();
        }
        std::string problem;
        if (tag <= lastStepByte) {
            if (!addFrame(tag, problem)) {
                return failure(problem);
            }
            continue;
        }
        switch (tag) {
        case tagFrameRun: {
            uint8_t step = 0;
            uint32_t count = 0;
            if (!in.u8(step) || !in.varint(count, badNumber)) {
                return truncated();
            }
            if (count == 0 || count > framesPerStateCheck) {
                return failure(format("run of %u frames at frame %u: a run holds 1..%u", count,
                                      r.frameCount() + 1, framesPerStateCheck));
            }
            for (uint32_t i = 0; i < count; ++i) {
                if (!addFrame(step, problem)) {
                    return failure(problem);
                }
            }
            break;
        }
        case tagMotion:
        case tagPress:
        case tagRelease: {
            InputEvent e{};
            e.beforeFrame = r.frameCount();
            e.kind = tag == tagMotion  ? InputKind::Motion
                     : tag == tagPress ? InputKind::Press
                                       : InputKind::Release;
            if (tag != tagMotion) {
                if (!in.u8(e.button)) {
                    return truncated();
                }
                if (e.button > 2) {
                    return failure(format("button %u at frame %u: only buttons 0..2 are played",
                                          e.button, e.beforeFrame + 1));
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
            if (px < 0 || px > windowWidth || py < 0 || py > windowHeight) {
                return failure(format("pixel (%lld, %lld) at frame %u is outside the %dx%d "
                                      "window",
                                      static_cast<long long>(px), static_cast<long long>(py),
                                      e.beforeFrame + 1, windowWidth, windowHeight));
            }
            const uint64_t eventsAllowed =
                eventsPerMsAtMost * (playMs + maxFrameStepMs) + eventsBeyondPlay;
            if (r.events.size() + 1 > eventsAllowed) {
                return failure(format("%zu mouse events in %llu ms of play at frame %u: a mouse "
                                      "reports at most %u events a millisecond",
                                      r.events.size() + 1, static_cast<unsigned long long>(playMs),
                                      e.beforeFrame + 1, eventsPerMsAtMost));
            }
            x = static_cast<int>(px);
            y = static_cast<int>(py);
            e.x = static_cast<uint16_t>(x);
            e.y = static_cast<uint16_t>(y);
            r.events.push_back(e);
            break;
        }
        case tagStateCheck: {
            uint64_t hash = 0;
            if (!in.u64(hash)) {
                return truncated();
            }
            const uint32_t done = r.frameCount();
            if (done == 0 || done % framesPerStateCheck != 0 ||
                r.stateHashes.size() != done / framesPerStateCheck - 1) {
                return failure(format("state check out of place after frame %u", done));
            }
            r.stateHashes.push_back(hash);
            break;
        }
        case tagEnd:
            if (!in.u64(r.finalHash)) {
                return truncated();
            }
            ended = true;
            break;
        default:
            return failure(format("unknown record 0x%02x at byte %zu", tag, in.offset() - 1));
        }
    }
    if (in.left() != 0) {
        return failure(format("%zu bytes after the end of the replay", in.left()));
    }
    if (r.frameCount() != frames) {
        return failure(
            format("%u frames in the stream, the header announces %u", r.frameCount(), frames));
    }
    if (r.stateHashes.size() != frames / framesPerStateCheck) {
        return failure(format("state check missing after frame %u", frames));
    }
    result.ok = true;
    return result;
}

DecodedReplay readReplayFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return failure(path + ": cannot open: " + std::strerror(errno));
    }
    // The whole file, read in pieces: its size is whatever the bytes turn out to be, up to a
    // bound no game comes near, so that a device or a pipe that never ends is refused too.
    std::vector<uint8_t> bytes;
    // A regular file's bytes are held once, not in a vector grown twice as large.
    struct stat st;
    if (fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        bytes.reserve(std::min(static_cast<size_t>(st.st_size), largestReplayFile) + 1);
    }
    uint8_t block[65536];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        if (bytes.size() + got > largestReplayFile) {
            std::fclose(file);
            return failure(path + ": more than " + std::to_string(largestReplayFile >> 20) +
                           " MiB, larger than any replay");
        }
        bytes.insert(bytes.end(), block, block + got);
    }
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed) {
        return failure(path + ": cannot read: " + std::strerror(error));
    }
    DecodedReplay decoded = decodeReplay(bytes.data(), bytes.size());
    if (!decoded.ok) {
        decoded.problem = path + ": " + decoded.problem;
    }
    return decoded;
}

// Recording a game, writing it in the replay format, reading it back and running its world
// again: the same build must reach the same state, frame for frame, and anything else must be
// named (the frame that differs, or what is wrong with the file).
#include "ReplayGames.h"
#include "play/WorldState.h"
#include "support/AllocationCounter.h"
#include "support/FreshFolder.h"

#include "app/GameKeeper.h"
#include "files/Files.h"
#include "play/Arithmetic.h"
#include "play/BallField.h"
#include "play/FrameClock.h"
#include "play/GameState.h"
#include "play/MathUtil.h"
#include "play/RulesVersion.h"
#include "play/WorldReset.h"
#include "replay/PlayFrame.h"
#include "replay/Playback.h"
#include "replay/Recorder.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayRun.h"
#include "text/Score.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

Recording throughTheFile(const Recording& game) {
    const std::vector<uint8_t> bytes = encodeReplay(game);
    const DecodedReplay decoded = decodeReplay(bytes.data(), bytes.size());
    EXPECT_TRUE(decoded.ok) << decoded.problem;
    EXPECT_EQ(encodeReplay(decoded.recording), bytes) << "written again, the bytes differ";
    return decoded.recording;
}

constexpr long scriptedGames = 100;

TEST(Replay, ScriptedGamesOverManySeedsVerifyFromTheirFiles) {
    long frames = 0;
    long events = 0;
    long scored = 0;
    for (uint32_t seed = 1; seed <= scriptedGames; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::optional<Recording> game =
            playScriptedGame(seed * 104729u, seed, 10 + seed % 5 * 10);
        ASSERT_TRUE(game) << "no enemy reached the ball";
        const Recording& played = *game;
        const Recording read = throughTheFile(played);
        const VerifyOutcome outcome = verifyRecording(read);
        EXPECT_TRUE(outcome.matches) << "frame " << outcome.frame << ": " << outcome.what;
        frames += played.frameCount();
        events += static_cast<long>(played.events.size());
        scored += played.points > 0;
    }
    // The games were games: many frames, a busy hand, and bonuses taken in some.
    EXPECT_GT(frames, scriptedGames * 200);
    EXPECT_GT(events, scriptedGames * 200);
    EXPECT_GT(scored, 0);
}

// Over a minute of a busy hand at sixty frames a second: it verifies, and its file stays
// within 64 KiB a minute of play.
TEST(Replay, ALongGameVerifiesAndIsSmall) {
    const Recording longest = longestScriptedGame(20);
    const Recording* game = &longest;
    const double seconds = playingSeconds(*game);
    ASSERT_GT(seconds, 60);
    const VerifyOutcome outcome = verifyRecording(throughTheFile(*game));
    EXPECT_TRUE(outcome.matches) << "frame " << outcome.frame << ": " << outcome.what;
    const double bytesPerMinute = encodeReplay(*game).size() / (seconds / 60);
    EXPECT_LE(bytesPerMinute, 64 * 1024);
    RecordProperty("bytes_per_minute", static_cast<int>(bytesPerMinute));
}

// Start-up starts the world from the clock's seed; the recording keeps the seed the world's
// generator says it was started from, and that seed places the same balls again.
TEST(Replay, TheSeedKeptAtStartUpPlacesTheSameBalls) {
    World started;
    startWorld(started, 1766012345u);
    started.gameState = TitleScreen;
    const uint64_t placed = worldStateHash(started);
    const uint32_t kept = started.random.seed();
    EXPECT_EQ(kept, 1766012345u);
    World again;
    startWorld(again, kept);
    again.gameState = TitleScreen;
    EXPECT_EQ(worldStateHash(again), placed);
}

TEST(Replay, PointerPixelsOutsideTheWindowAreKeptAtItsEdge) {
    const std::optional<Recording> played = playScriptedGame(77, 3, 5);
    ASSERT_TRUE(played);
    const Recording& game = *played;
    ASSERT_FALSE(game.events.empty());
    // The first event is the pointer's movement before play, at (-40, 2000).
    EXPECT_EQ(game.events[0].kind, InputKind::Motion);
    EXPECT_EQ(game.events[0].x, 0);
    EXPECT_EQ(game.events[0].y, 768);
    for (const InputEvent& e : game.events) {
        EXPECT_LE(e.x, 1024);
        EXPECT_LE(e.y, 768);
    }
}

// A recorded game changed in one place: re-running it names the first state check that sees
// the change, or the end of the game.
TEST(Replay, AChangedRecordingNamesTheFrameThatDiffers) {
    const std::optional<Recording> played = playScriptedGame(2024, 11, 40);
    ASSERT_TRUE(played);
    const Recording& game = *played;
    ASSERT_GT(game.frameCount(), 400u);
    ASSERT_TRUE(verifyRecording(game).matches);
    const uint32_t last = game.frameCount();
    auto firstCheckAfter = [](uint32_t frame) { // 1-based frame
        return (frame + framesPerStateCheck - 1) / framesPerStateCheck * framesPerStateCheck;
    };
    // The first motion at or after frame 200, and every motion after it moved 5 pixels right.
    size_t movedFrom = 0;
    while (game.events[movedFrom].beforeFrame < 200 ||
           game.events[movedFrom].kind != InputKind::Motion) {
        ++movedFrom;
    }
    const uint32_t movedFrame = game.events[movedFrom].beforeFrame + 1;

    struct Case {
        const char* name;
        void (*change)(Recording&, size_t);
        uint32_t frame;
        const char* what;
    };
    const Case cases[] = {
        {"one step 7 ms longer at frame 130",
         [](Recording& r, size_t) {
             r.stepsMs[129] = static_cast<uint8_t>(r.stepsMs[129] % 113 + 7);
         },
         180, "state differs"},
        {"another seed", [](Recording& r, size_t) { r.seed += 1; }, 60, ""},
        {"the pointer moved 5 pixels from a frame on",
         [](Recording& r, size_t from) {
             for (size_t i = from; i < r.events.size(); ++i) {
                 if (r.events[i].kind == InputKind::Motion) {
                     r.events[i].x = static_cast<uint16_t>(r.events[i].x + 5);
                 }
             }
         },
         firstCheckAfter(movedFrame), "state differs"},
        {"a state check altered", [](Recording& r, size_t) { r.stateHashes[3] ^= 1; }, 240,
         "state differs"},
        {"the final score raised", [](Recording& r, size_t) { r.points += 200; }, last, "score"},
        {"the final state altered", [](Recording& r, size_t) { r.finalHash ^= 1; }, last,
         "state differs"},
        {"the last frame dropped", [](Recording& r, size_t) { r.stepsMs.pop_back(); }, last - 1,
         "the game did not end"},
        {"a frame added after the end", [](Recording& r, size_t) { r.stepsMs.push_back(16); }, last,
         "the game ended at frame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recording changed = game;
        c.change(changed, movedFrom);
        if (changed.stateHashes.size() > changed.frameCount() / framesPerStateCheck) {
            changed.stateHashes.resize(changed.frameCount() / framesPerStateCheck);
        }
        const VerifyOutcome outcome = verifyRecording(throughTheFile(changed));
        EXPECT_FALSE(outcome.matches);
        if (std::string(c.name) == "another seed") {
            // Another field of balls: seen at the first check, or sooner when the game ends.
            EXPECT_LE(outcome.frame, 60u) << outcome.what;
        } else {
            EXPECT_EQ(outcome.frame, c.frame) << outcome.what;
            EXPECT_NE(outcome.what.find(c.what), std::string::npos) << outcome.what;
        }
    }
}

// --replay's pace: each call moves the show's clock on by the window frame's step and runs the
// recorded frames whose recorded time has come by then, and the last of them ends the game in
// the state the recording ends in. The steps here are given, not read, so load cannot change
// the outcome.
TEST(Replay, PlaybackRunsTheFramesWhoseTimeHasCome) {
    const std::optional<Recording> played = playScriptedGame(4242, 8, 20);
    ASSERT_TRUE(played);
    std::vector<uint64_t> endsAt; // each frame's end in recorded milliseconds
    uint64_t total = 0;
    for (uint8_t step : played->stepsMs) {
        total += step;
        endsAt.push_back(total);
    }
    playback.load(checkReplay(encodeReplay(*played)));
    playback.begin(nullptr);
    EXPECT_TRUE(playback.active);
    const World& world = playback.world();
    EXPECT_EQ(world.gameState, Playing);
    playback.advance(0);
    EXPECT_EQ(
        playback.framesRun(),
        static_cast<size_t>(std::upper_bound(endsAt.begin(), endsAt.end(), 0u) - endsAt.begin()));
    std::mt19937 wall(3);
    uint64_t elapsed = 0;
    while (world.gameState == Playing && elapsed <= total + 1000) {
        const uint32_t step = 1 + wall() % 50; // frames of the window, unlike the recorded ones
        elapsed += step;
        playback.advance(step);
        const size_t due = static_cast<size_t>(
            std::upper_bound(endsAt.begin(), endsAt.end(), elapsed) - endsAt.begin());
        // Exactly the frames due: none ahead of the clock, none left behind.
        ASSERT_EQ(playback.framesRun(), due) << "at " << elapsed << " ms";
        if (due < endsAt.size()) {
            ASSERT_EQ(world.gameState, Playing) << "ended early, at " << elapsed << " ms";
        }
    }
    EXPECT_EQ(world.gameState, GameOver);
    EXPECT_GE(elapsed, total);
    EXPECT_EQ(world.points, played->points);
    EXPECT_EQ(worldStateHash(world), played->finalHash);
}

// The costliest replay its playing time allows costs a window frame of --replay no more than
// 20 recorded frames a millisecond of the window's step: the window keeps drawing, and a
// close is seen at once.
TEST(Replay, PlaybackOfTheCostliestReplayRunsAFewFramesAWindowFrame) {
    const std::optional<Recording> played = playScriptedGame(2718, 6, 10);
    ASSERT_TRUE(played);
    playback.load(checkReplay(encodeReplay(densest(*played))));
    playback.begin(nullptr);
    const World& world = playback.world();
    uint32_t before = 0;
    uint32_t windowFrames = 0;
    while (world.gameState == Playing && windowFrames < 100000) {
        const uint32_t step = windowFrames % 7 == 0 ? 120 : 16;
        playback.advance(step);
        ++windowFrames;
        ASSERT_LE(playback.framesRun() - before, framesPerMsAtMost * (step + 1));
        before = playback.framesRun();
    }
    EXPECT_EQ(world.gameState, GameOver);
}

TEST(Replay, RecordingKeepsEveryFrameAndAStateCheckEveryFewFrames) {
    World world;
    startWorld(world, 5);
    world.ballField.balls.clear(); // nothing ends the game while it is recorded
    world.ballField.bonusTimer = 1e9f;
    recorder.begin(5, true, 100, 100);
    for (int i = 0; i < 10000; ++i) {
        playFrame(world, static_cast<uint32_t>(i % 121), &recorder);
    }
    ASSERT_EQ(recorder.game.frameCount(), 10000u);
    EXPECT_EQ(recorder.game.stateHashes.size(), 10000u / framesPerStateCheck);
    // Steps beyond the longest frame are kept as the longest.
    EXPECT_EQ(recorder.game.stepsMs[120], std::min(120u, maxFrameStepMs));
    EXPECT_EQ(recorder.game.stepsMs[9999], std::min(9999u % 121, maxFrameStepMs));
}

// ---- The file format, byte by byte (docs/REPLAY.md).

constexpr uint8_t frameRun = 0xF0, motion = 0xF1, press = 0xF2, stateCheck = 0xF4, end = 0xF5;

struct Header {
    uint16_t version = replayFormatVersion;
    BuildIdentity build = currentBuild();
    uint32_t frames = 1;
    int32_t score = 0;
    int64_t streamSize = -1; // -1: the stream's own size
};

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

void putText(std::vector<uint8_t>& out, const std::string& text) {
    out.push_back(static_cast<uint8_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

std::vector<uint8_t> replayBytes(const Header& h, const std::vector<uint8_t>& stream) {
    std::vector<uint8_t> out = {'Z', 'R', 'V', 'N', 'R', 'P', 'L', 'Y'};
    out.push_back(static_cast<uint8_t>(h.version));
    out.push_back(static_cast<uint8_t>(h.version >> 8));
    putText(out, h.build.version);
    // Format 1 names the build alone.
    if (h.version != firstFormatVersion) {
        put32(out, h.build.rules);
        put32(out, static_cast<uint32_t>(h.build.arithmetic));
        put32(out, static_cast<uint32_t>(h.build.arithmetic >> 32));
    }
    putText(out, h.build.buildId);
    put32(out, 42); // seed
    put32(out, h.frames);
    put32(out, static_cast<uint32_t>(h.score));
    put32(out, static_cast<uint32_t>(h.streamSize < 0 ? stream.size() : h.streamSize));
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

// `count` frames of 16 ms with their state checks, as the recorder writes them.
std::vector<uint8_t> framesWithChecks(uint32_t count) {
    std::vector<uint8_t> stream;
    for (uint32_t i = 1; i <= count; ++i) {
        stream.push_back(16);
        if (i % framesPerStateCheck == 0) {
            stream.push_back(stateCheck);
            stream.insert(stream.end(), 8, 0);
        }
    }
    return stream;
}

std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<uint8_t> theEnd = {end, 0, 0, 0, 0, 0, 0, 0, 0};

// The records given, then the end record.
std::vector<uint8_t> withEnd(const std::vector<uint8_t>& records) {
    return records + theEnd;
}

TEST(ReplayFile, BadInputGetsOneLineNamingWhatIsWrong) {
    Header unprintable; // text from the file is shown on one line
    unprintable.build = {"1\n2", rulesVersion + 1, 0, "ab\tc"};
    Header v3;
    v3.version = 3;
    Header negative;
    negative.score = -200;
    Header noFrames;
    noFrames.frames = 0;
    Header huge;
    huge.frames = 0xFFFFFFFFu;
    Header longer;
    longer.streamSize = 1000;
    Header sixty;
    sixty.frames = 60;
    Header sixtyOne;
    sixtyOne.frames = 61;
    Header five;
    five.frames = 5;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string problem;
    };
    const std::vector<uint8_t> good = replayBytes(Header(), withEnd({16}));
    std::vector<uint8_t> wrongMagic = good;
    wrongMagic[7] = 'X';
    const std::vector<Case> cases = {
        {"empty", {}, "empty file"},
        {"wrong magic", wrongMagic, "wrong magic"},
        {"magic alone", std::vector<uint8_t>(good.begin(), good.begin() + 8), "truncated header"},
        {"another format version", replayBytes(v3, withEnd({16})),
         "replay format version 3, this game reads versions 1 and 2"},
        {"another build named with control characters", replayBytes(unprintable, withEnd({16})),
         "(zorvane 1?2 build ab?c), this build"},
        {"stream cut short", replayBytes(longer, withEnd({16})), "stream of 1000 bytes announced"},
        {"no frames", replayBytes(noFrames, theEnd), "frame count 0"},
        {"a huge frame count", replayBytes(huge, withEnd({16, 16})),
         "2 frames in the stream, the header announces 4294967295"},
        {"more frames than announced", replayBytes(Header(), withEnd({16, 16})),
         "more frames than the 1"},
        {"a negative score", replayBytes(negative, withEnd({16})), "final score -200 is negative"},
        {"a step of 121 ms", replayBytes(Header(), withEnd({121})),
         "step of 121 ms at frame 1 is outside 0..120 ms"},
        {"a run of 200 ms steps", replayBytes(five, withEnd({frameRun, 200, 5})),
         "step of 200 ms at frame 1"},
        {"a run of no frames", replayBytes(Header(), withEnd({frameRun, 16, 0, 16})),
         "run of 0 frames"},
        {"a run past the state check", replayBytes(sixtyOne, withEnd({frameRun, 16, 61})),
         "run of 61 frames"},
        {"a number of six bytes",
         replayBytes(Header(), withEnd({frameRun, 16, 0x80, 0x80, 0x80, 0x80, 0x80, 1, 16})),
         "bad number"},
        {"a pixel right of the window", replayBytes(Header(), withEnd({motion, 0x82, 0x10, 0, 16})),
         "pixel (1025, 0) at frame 1 is outside the 1024x768 stage"},
        {"a pixel above the window", replayBytes(Header(), withEnd({motion, 0, 1, 16})),
         "pixel (0, -1) at frame 1 is outside"},
        {"a fourth button", replayBytes(Header(), withEnd({press, 3, 0, 0, 16})),
         "button 3 at frame 1"},
        {"a state check after frame 5",
         replayBytes(five, framesWithChecks(5) +
                               std::vector<uint8_t>{stateCheck, 0, 0, 0, 0, 0, 0, 0, 0} + theEnd),
         "state check out of place after frame 5"},
        {"a frame past a missing check",
         replayBytes(sixtyOne, std::vector<uint8_t>(61, 16) + theEnd),
         "state check missing after frame 60"},
        {"the end without the last check",
         replayBytes(sixty, std::vector<uint8_t>(60, 16) + theEnd),
         "state check missing after frame 60"},
        {"bytes after the end", replayBytes(Header(), withEnd({16}) + std::vector<uint8_t>{16}),
         "1 bytes after the end"},
        {"an unknown record", replayBytes(Header(), withEnd({0xFA, 16})), "unknown record 0xfa"},
        {"no end", replayBytes(Header(), {16}), "truncated at byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedReplay decoded = decodeReplay(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(decoded.ok);
        EXPECT_NE(decoded.problem.find(c.problem), std::string::npos) << decoded.problem;
        EXPECT_EQ(decoded.problem.find('\n'), std::string::npos);
    }
    // The same bytes, well formed, are read.
    EXPECT_TRUE(decodeReplay(good.data(), good.size()).ok);
    EXPECT_TRUE(decodeReplay(replayBytes(sixty, framesWithChecks(60) + theEnd).data(),
                             replayBytes(sixty, framesWithChecks(60) + theEnd).size())
                    .ok);
}

// Whether this build re-runs a replay depends on the rules and the arithmetic it names; a replay
// of the first format, which names only its build, re-runs on that build alone.
TEST(ReplayFile, AReplayReRunsOnEveryBuildOfItsRulesAndArithmetic) {
    const BuildIdentity& here = currentBuild();
    const std::string rulesHere = std::to_string(here.rules);
    const std::string arithmeticHere = fingerprintText(here.arithmetic);
    struct Case {
        const char* name;
        uint16_t format;
        BuildIdentity build;
        std::string problem; // empty: re-run here
    };
    const std::vector<Case> cases = {
        {"this build", replayFormatVersion, here, ""},
        {"another build of the same rules and arithmetic",
         replayFormatVersion,
         {"0.9.0", here.rules, here.arithmetic, "abc123"},
         ""},
        {"other rules",
         replayFormatVersion,
         {"0.9.0", here.rules + 1, here.arithmetic, "abc123"},
         "made with rules " + std::to_string(here.rules + 1) + " arithmetic " + arithmeticHere +
             " (zorvane 0.9.0 build abc123), this build has rules " + rulesHere + " arithmetic " +
             arithmeticHere + "; a replay re-runs only with its own rules and arithmetic"},
        {"other arithmetic",
         replayFormatVersion,
         {here.version, here.rules, 0x0123456789abcdefull, here.buildId},
         "made with rules " + rulesHere + " arithmetic 0123456789abcdef (zorvane " + here.version +
             " build " + here.buildId + "), this build has rules " + rulesHere + " arithmetic " +
             arithmeticHere + "; a replay re-runs only with its own rules and arithmetic"},
        {"format 1 of this build", firstFormatVersion, {here.version, 0, 0, here.buildId}, ""},
        {"format 1 of another build",
         firstFormatVersion,
         {"0.0.1", 0, 0, "abc123"},
         "made by zorvane 0.0.1 build abc123, this is zorvane " + here.version + " build " +
             here.buildId + "; a replay of format 1 re-runs only on the build that made it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Header h;
        h.version = c.format;
        h.build = c.build;
        h.score = 400;
        const std::vector<uint8_t> bytes = replayBytes(h, withEnd({16}));
        const DecodedReplay decoded = decodeReplay(bytes.data(), bytes.size());
        EXPECT_EQ(decoded.ok, c.problem.empty());
        EXPECT_EQ(decoded.otherBuild, !c.problem.empty());
        EXPECT_EQ(decoded.problem, c.problem);
        // Refused or not, the file says who made it and what the game scored.
        EXPECT_EQ(decoded.madeBy.buildId, c.build.buildId);
        EXPECT_EQ(decoded.recording.points, 400);
    }
}

TEST(ReplayFile, EveryShorterPieceOfARealReplayIsRefused) {
    const std::optional<Recording> game = playScriptedGame(31, 4, 15);
    ASSERT_TRUE(game);
    const std::vector<uint8_t> bytes = encodeReplay(*game);
    for (size_t size = 0; size < bytes.size(); ++size) {
        const DecodedReplay decoded = decodeReplay(bytes.data(), size);
        ASSERT_FALSE(decoded.ok) << size << " bytes";
        ASSERT_FALSE(decoded.problem.empty());
    }
    EXPECT_TRUE(decodeReplay(bytes.data(), bytes.size()).ok);
}

// The game as recorded, with `zeros` frames of 0 ms and then `moves` pointer movements to the
// pointer's pixel before its frame `at` (0-based), and the state checks, final state and score
// that re-running it reaches: a file whose only fault is what no play could make.
Recording hostileCopy(const Recording& game, uint32_t at, uint32_t zeros, uint32_t moves) {
    Recording hostile = game;
    hostile.stepsMs.insert(hostile.stepsMs.begin() + at, zeros, 0);
    size_t first = 0; // the first event after the zeros
    for (InputEvent& e : hostile.events) {
        if (e.beforeFrame > at) {
            e.beforeFrame += zeros;
        } else {
            ++first;
        }
    }
    InputEvent move{at + zeros, InputKind::Motion, 0, 0, 0};
    if (first > 0) {
        move.x = hostile.events[first - 1].x;
        move.y = hostile.events[first - 1].y;
    }
    hostile.events.insert(hostile.events.begin() + static_cast<long>(first), moves, move);
    return rehashed(hostile);
}

// Every stretch of a replay's frames holds at most 20 frames a millisecond of its play (20 of
// 0 ms in a row) and 10 mouse events a millisecond (and 11200 more): more is refused at the
// frame or event that shows it, before what comes after it is even read, whatever its hashes
// say, at the start of a game or late in it.
TEST(ReplayFile, AFileNoPlayCouldHaveMadeIsRefusedBeforeItIsReRun) {
    const std::optional<Recording> played = playScriptedGame(2718, 6, 10);
    ASSERT_TRUE(played);
    ASSERT_TRUE(verifyRecording(throughTheFile(*played)).matches);
    const uint32_t late = played->frameCount() - 1; // before the last frame
    struct Case {
        const char* name;
        uint32_t at, zeros, moves;
        std::string problem; // empty: read and re-run to its end
    };
    const std::string tooFast = ": the game draws at most 20 frames a millisecond";
    const std::string tooBusy = " ms of play up to frame ";
    const Case cases[] = {
        {"twenty frames of 0 ms", 0, framesPerMsAtMost, 0, ""},
        {"twenty-one frames of 0 ms", 0, framesPerMsAtMost + 1, 0,
         "21 frames in 0 ms of play up to frame 21" + tooFast},
        {"a flood of 200000 frames of 0 ms", 0, 200000, 0,
         "21 frames in 0 ms of play up to frame 21" + tooFast},
        // The whole game's time would allow them, were they spread over it.
        {"twenty frames of 0 ms late in the game", late, framesPerMsAtMost, 0, ""},
        {"a flood of 5000 frames of 0 ms late in the game", late, 5000, 0,
         "21 frames in 0 ms of play up to frame " + std::to_string(late + 21) + tooFast},
        {"as many moves as a mouse can make", 1, 0, eventsBeyondPlay, ""},
        {"a flood of 200000 moves", 1, 0, 200000, "12401 mouse events in 0" + tooBusy + "2"},
        {"a flood of 20000 moves late in the game", late, 0, 20000,
         "12401 mouse events in 0" + tooBusy + std::to_string(late + 1)},
    };
    // The costliest file of a game's playing time is read, and re-runs to its end.
    const Recording dense = densest(*played);
    EXPECT_GT(dense.frameCount(), framesPerMsAtMost / 2 * dense.playedMs());
    EXPECT_GE(dense.events.size(), eventsBeyondPlay - 400);
    const VerifyOutcome denseOutcome = verifyRecording(dense);
    EXPECT_TRUE(denseOutcome.matches) << denseOutcome.frame << ": " << denseOutcome.what;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Recording hostile = hostileCopy(*played, c.at, c.zeros, c.moves);
        const std::vector<uint8_t> bytes = encodeReplay(hostile);
        startCountingAllocations();
        const DecodedReplay decoded = decodeReplay(bytes.data(), bytes.size());
        const AllocationCount allocated = stopCountingAllocations();
        if (c.problem.empty()) {
            ASSERT_TRUE(decoded.ok) << decoded.problem;
            EXPECT_TRUE(verifyRecording(decoded.recording).matches);
            continue;
        }
        EXPECT_FALSE(decoded.ok);
        EXPECT_NE(decoded.problem.find(c.problem), std::string::npos) << decoded.problem;
        // Refused where it showed: what was read before is a few growths of a vector.
        EXPECT_LT(allocated.news, 64u);
    }
}

TEST(ReplayFile, ThisBuildIsNamedByItsRulesArithmeticAndBuildId) {
    EXPECT_EQ(currentBuild().rules, rulesVersion);
    EXPECT_EQ(currentBuild().arithmetic, expectedArithmetic);
    // The linker's build id: 20 bytes of SHA-1 for GNU ld's default, in hex.
    const std::string& id = currentBuild().buildId;
    EXPECT_NE(id, "none");
    EXPECT_GE(id.size(), 16u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
}

TEST(ReplayFile, ReadsWhatIsNoReplayAsOneLineAndNeverWithoutEnd) {
    const std::string folder = freshFolder("replay-read");
    const std::vector<uint8_t> bytes(5000, 7);
    ASSERT_EQ(writeFileWhole(folder + "/game.zrp", bytes), "");
    const DecodedReplay read = readReplayFile(folder + "/game.zrp");
    EXPECT_NE(read.problem.find("wrong magic"), std::string::npos) << read.problem;
    // A device that never ends is refused, not read forever.
    const DecodedReplay endless = readReplayFile("/dev/zero");
    EXPECT_NE(endless.problem.find("/dev/zero: more than 64 MiB"), std::string::npos)
        << endless.problem;
    // A file larger than any replay (here a sparse one) is refused before its bytes are read.
    const std::string huge = folder + "/huge.zrp";
    ASSERT_EQ(truncate(huge.c_str(), 0), -1);
    {
        std::FILE* file = std::fopen(huge.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }
    ASSERT_EQ(truncate(huge.c_str(), (int64_t{64} << 20) + 1), 0);
    std::vector<uint8_t> held;
    startCountingAllocations();
    const std::string problem = readReplayBytes(huge, held);
    const AllocationCount allocated = stopCountingAllocations();
    EXPECT_EQ(problem, huge + ": more than 64 MiB, larger than any replay");
    EXPECT_EQ(held.capacity(), 0u);
    EXPECT_LT(allocated.news, 4u);
}

} // namespace

/*
 * Plays a checked replay's records into a private world and compares what comes out with what was
 * recorded. Starting a run seeds the world and puts the cursor back at the stream's beginning;
 * each step then reads records only until it has a frame to play. The constructor does not seed
 * the world, so start must come before the first step.
 */
#include "replay/ReplayRun.h"

#include "play/Input.h"
#include "play/WorldReset.h"
#include "replay/PlayFrame.h"

#include <string>

ReplayRun::ReplayRun(const CheckedReplay& recorded)
    : game(recorded),
      cursor(recorded.bytes.data() + recorded.streamAt, recorded.bytes.size() - recorded.streamAt) {
}

void ReplayRun::start(EffectListener effects) {
    world.effects = effects;
    startWorld(world, game.seed);
    cursor = ReplayCursor(game.bytes.data() + game.streamAt, game.bytes.size() - game.streamAt);
    frame = 0;
    runLeft = 0;
    elapsedMs = 0;
    checked = false;
}

void ReplayRun::stepFrame() {
    // The events before the frame, up to the record that holds it; the replay is checked, so
    // every record reads.
    std::string problem;
    // A record of 3 frames is read once and serves three calls, runLeft going 3, 2, 1, 0; only
    // then are further events read and applied.
    while (runLeft == 0) {
        ReplayRecord record;
        if (!cursor.next(record, problem)) {
            // Only a replay that was not ok has such bytes: its run ends here.
            frame = game.frames;
            return;
        }
        if (record.kind == ReplayRecord::Event) {
            applyInput(world, record.event.kind, record.event.button, record.event.x,
                       record.event.y);
        } else if (record.kind == ReplayRecord::Frames) {
            runLeft = record.count;
            runStep = record.stepMs;
        }
    }
    playFrame(world, runStep);
    elapsedMs += runStep;
    --runLeft;
    ++frame;
    // A state check comes right after its frame.
    checked = false;
    // The cursor must already stand on the check here, so no run of frames may cross a multiple of
    // framesPerStateCheck.
    if (frame % framesPerStateCheck == 0) {
        ReplayRecord record;
        checked = cursor.next(record, problem) && record.kind == ReplayRecord::StateCheck;
        check = record.hash;
    }
}

uint64_t ReplayRun::nextFrameEndsAtMs() const {
    if (runLeft > 0) {
        return elapsedMs + runStep;
    }
    // Looking ahead on a copy leaves the run's own place alone, so the events passed over are
    // still applied by the next stepFrame.
    ReplayCursor ahead = cursor;
    ReplayRecord record;
    std::string problem;
    while (ahead.next(record, problem)) {
        if (record.kind == ReplayRecord::Frames) {
            return elapsedMs + record.stepMs;
        }
    }
    return elapsedMs;
}

bool ReplayRun::recordedCheck(uint64_t& hash) const {
    // Written even when the result is false, and may then be an older check's hash.
    hash = check;
    return checked;
}

VerifyOutcome verifyRecording(const Recording& game) {
    return verifyReplay(checkReplay(encodeReplay(game)));
}

VerifyOutcome verifyReplay(const CheckedReplay& game) {
    VerifyOutcome outcome;
    if (!game.ok) {
        outcome.what = game.problem;
        return outcome;
    }
    ReplayRun run(game);
    run.start();
    const World& world = run.world;
    while (!run.done()) {
        // Tested before each step, so a game that ends early is reported, while one ending on the
        // last frame leaves the loop normally.
        if (world.gameState != Playing) {
            outcome.frame = run.framesRun();
            outcome.what = "the game ended at frame " + std::to_string(outcome.frame) +
                           ", the recording goes on to frame " + std::to_string(game.frames);
            return outcome;
        }
        run.stepFrame();
        uint64_t recorded = 0;
        if (run.recordedCheck(recorded) && worldStateHash(world) != recorded) {
            outcome.frame = run.framesRun();
            outcome.what = "state differs";
            return outcome;
        }
    }
    outcome.frame = game.frames;
    if (world.gameState != GameOver) {
        outcome.what = "the game did not end";
    } else if (world.points != game.points) {
        // The score is compared before the hash, so that a differing score is named with both
        // numbers.
        outcome.what =
            "score " + std::to_string(world.points) + ", recorded " + std::to_string(game.points);
    } else if (worldStateHash(world) != game.finalHash) {
        outcome.what = "state differs";
    } else {
        outcome.matches = true;
    }
    return outcome;
}

#include "ReplayGames.h"

#include "app/LiveWorld.h"
#include "app/Mouse.h"
#include "play/FrameClock.h"
#include "play/GameState.h"
#include "play/Input.h"
#include "play/WorldReset.h"
#include "play/WorldState.h"
#include "replay/PlayFrame.h"
#include "replay/Recorder.h"
#include "support/ScriptedPlayer.h"

#include <GL/freeglut.h>
#include <random>

namespace {
// Twenty minutes of play at the longest: far longer than a resting hand's game lasts.
constexpr double longestGameSeconds = 1200;

uint32_t nextStep(StepPattern pattern, std::mt19937& clock) {
    const uint32_t pick = clock() % 100;
    if (pattern == StepPattern::Steady60) {
        return pick < 67 ? 17 : 16;
    }
    // Mostly ordinary frames; now and then a frame in the same millisecond or a stall.
    return pick < 3 ? 0 : pick < 6 ? maxFrameStepMs : 1 + clock() % maxFrameStepMs;
}
} // namespace

void worldAtInstructions(uint32_t seed) {
    startWorld(liveWorld(), seed);
    liveWorld().gameState = Instructions;
}

double playingSeconds(const Recording& game) {
    double ms = 0;
    for (uint8_t step : game.stepsMs) {
        ms += step;
    }
    return ms * 0.001;
}

std::optional<Recording> playScriptedGame(uint32_t seed, unsigned handSeed, double defendSeconds,
                                          StepPattern steps) {
    worldAtInstructions(seed);
    Mouse* mouse = Mouse::instance();
    // The pointer last moved outside the stage, before play: kept clamped to its edge.
    mouse->onMotion(-40, 2000);
    mouse->onButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 300, 300); // starts play and the recording
    mouse->onButton(GLUT_LEFT_BUTTON, GLUT_UP, 300, 300);

    ScriptedPlayer hand(liveWorld(), handSeed, true);
    std::mt19937 clock(handSeed * 7919u + 1);
    double time = 0;
    while (recorder.recording && liveWorld().gameState == Playing && time < longestGameSeconds) {
        if (time < defendSeconds) {
            hand.act(time);
        }
        const uint32_t stepMs = nextStep(steps, clock);
        playFrame(liveWorld(), stepMs, &recorder);
        time += stepMs * 0.001;
    }
    std::optional<Recording> game;
    if (recorder.finished) {
        game = recorder.game;
    }
    recorder.clear();
    return game;
}

Recording longestScriptedGame(unsigned hands) {
    Recording longest;
    for (unsigned hand = 1; hand <= hands; ++hand) {
        const std::optional<Recording> game =
            playScriptedGame(hand * 2654435761u, hand, longestGameSeconds, StepPattern::Steady60);
        if (game && playingSeconds(*game) > playingSeconds(longest)) {
            longest = *game;
        }
    }
    return longest;
}

Recording rehashed(Recording game) {
    game.stateHashes.clear();
    World world;
    startWorld(world, game.seed);
    size_t next = 0;
    // A game changed in shape may end sooner, or later: it ends where its world ends it, with
    // frames of 16 ms added when it needs them, for twenty minutes at most.
    const uint32_t longest = game.frameCount() + static_cast<uint32_t>(longestGameSeconds * 60);
    uint32_t frame = 0;
    for (; frame < longest && world.gameState == Playing; ++frame) {
        while (next < game.events.size() && game.events[next].beforeFrame <= frame) {
            const InputEvent& e = game.events[next++];
            applyInput(world, e.kind, e.button, e.x, e.y);
        }
        if (frame >= game.frameCount()) {
            game.stepsMs.push_back(16);
        }
        playFrame(world, game.stepsMs[frame]);
        if ((frame + 1) % framesPerStateCheck == 0) {
            game.stateHashes.push_back(worldStateHash(world));
        }
    }
    game.stepsMs.resize(frame);
    game.events.resize(next);
    game.finalHash = worldStateHash(world);
    game.points = world.points;
    return game;
}

Recording densest(const Recording& game) {
    Recording dense = game;
    dense.stepsMs.clear();
    dense.events.clear();
    const uint64_t moves =
        game.events.size() < eventsBeyondPlay ? eventsBeyondPlay - game.events.size() : 0;
    size_t next = 0;
    for (uint32_t frame = 0; frame < game.frameCount(); ++frame) {
        while (next < game.events.size() && game.events[next].beforeFrame <= frame) {
            InputEvent e = game.events[next++];
            e.beforeFrame = dense.frameCount();
            dense.events.push_back(e);
            if (frame == 0 && next == 1) {
                // Movements to where the pointer already is: they lay nothing.
                e.kind = InputKind::Motion;
                e.button = 0;
                dense.events.insert(dense.events.end(), moves, e);
            }
        }
        // A frame of 0 ms of the game's own is left out: the dense ones are all it may hold.
        const uint8_t step = game.stepsMs[frame];
        for (uint32_t ms = 0; ms < step; ++ms) {
            dense.stepsMs.push_back(1);
            dense.stepsMs.insert(dense.stepsMs.end(), framesPerMsAtMost - 1, 0);
        }
    }
    dense.events.insert(dense.events.end(), game.events.begin() + static_cast<long>(next),
                        game.events.end());
    return rehashed(dense);
}

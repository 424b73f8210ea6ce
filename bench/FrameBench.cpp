// Frames in the real OpenGL context of the hidden window. Each measured frame ends with
// glFinish, so the renderer's own work (llvmpipe's threads) is inside the time. Frames that are
// compared are measured turn about in the same loop, and compared by the median of their
// per-turn ratios.
#include "BenchWindow.h"
#include "PlayScene.h"
#include "Timing.h"
#include "support/AllocationCounter.h"

#include "app/Game.h"
#include "app/LiveWorld.h"
#include "play/BallField.h"
#include "play/GameState.h"
#include "play/InkMeter.h"
#include "play/Rope.h"
#include "replay/PlayFrame.h"
#include "text/Score.h"
#include "view/Arena.h"
#include "view/Camera.h"
#include "view/PlayField.h"

#include <GL/freeglut.h>
#include <benchmark/benchmark.h>

namespace {

// A frame step of 16 ms, as at 60 frames a second.
constexpr int frameMs = 16;
// Frames drawn before measuring: the renderer compiles its shader variants in the first ones.
constexpr int warmUpFrames = 10;

// The play field at a busy moment: 50 enemies, 3 bonuses, 20 ropes of 14 segments.
SceneSnapshot busyScene() {
    buildPlayScene(liveWorld(), SceneSize());
    return takeSnapshot(liveWorld());
}

// Puts the world back to the snapshot and sets the clock so the next frame steps 16 ms.
bool prepareFrame(const SceneSnapshot& snapshot) {
    Game::instance()->clock.restart(static_cast<uint32_t>(glutGet(GLUT_ELAPSED_TIME) - frameMs));
    return restoreSnapshot(liveWorld(), snapshot);
}

// The whole play frame as the game runs it: the world update, the drawing in its order and the
// buffer swap.
void playFrame() {
    Game::instance()->display();
    glFinish();
}

// The least a play frame can be: the background picture over the window, and the swap. The
// frame parts are drawn between the two halves.
void beginBackgroundFrame() {
    glPushMatrix();
    Camera::instance()->applyView();
    Arena::instance()->drawBackground();
}

void endFrame() {
    glutSwapBuffers();
    glPopMatrix();
    glFinish();
}

void backgroundFrame() {
    beginBackgroundFrame();
    endFrame();
}

// Turn about: a background-only frame, a play frame, and the play frame's world update alone.
// Time: the play frame. Counters: each one's median, the play frame over the background frame,
// and the update's share of the background frame.
void PlayFrame(benchmark::State& state) {
    const SceneSnapshot snapshot = busyScene();
    for (int i = 0; i < warmUpFrames; ++i) {
        prepareFrame(snapshot);
        playFrame();
        backgroundFrame();
    }
    std::vector<double> background;
    std::vector<double> play;
    std::vector<double> update;
    for (auto _ : state) {
        background.push_back(timeNs(backgroundFrame));
        prepareFrame(snapshot);
        play.push_back(timeNs(playFrame));
        prepareFrame(snapshot);
        update.push_back(timeNs([] { playFrame(liveWorld(), frameMs); }));
        state.SetIterationTime(play.back() * 1e-9);
        if (liveWorld().gameState != Playing) {
            state.SkipWithError("an enemy reached the player: the scene is wrong");
            break;
        }
    }
    if (!prepareFrame(snapshot)) {
        state.SkipWithError("a ball or rope left the scene: the frames differed");
    }
    state.counters["background_ms"] = medianOf(background) * 1e-6;
    state.counters["play_ms"] = medianOf(play) * 1e-6;
    state.counters["play_ratio"] = medianRatio(play, background);
    state.counters["update_us"] = medianOf(update) * 1e-3;
    state.counters["update_share"] = medianRatio(update, background);
}
BENCHMARK(PlayFrame)->UseManualTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);

// Gives the bench window width x height pixels, as a desktop would, and lets the camera fit the
// stage into it. Returns whether the window took that size.
bool resizeBenchWindow(int width, int height) {
    glutReshapeWindow(width, height);
    for (int i = 0;
         i < 500 && (glutGet(GLUT_WINDOW_WIDTH) != width || glutGet(GLUT_WINDOW_HEIGHT) != height);
         ++i) {
        pumpWindowEvents(1);
    }
    Camera::instance()->reshape(width, height);
    return glutGet(GLUT_WINDOW_WIDTH) == width && glutGet(GLUT_WINDOW_HEIGHT) == height;
}

// The same play frame in a fullscreen window of 1280 x 1024 (the stage scaled to 1280 x 960
// between black bands, which every frame paints), turn about with it in the 1024 x 768 window:
// the window is resized between the two, outside the timing, and settles before a frame counts.
// Counters: both medians and the fullscreen frame over the windowed one.
void PlayFrameFullscreen(benchmark::State& state) {
    const SceneSnapshot snapshot = busyScene();
    // The first frames after a resize pay for the new buffers: a few go untimed.
    const auto frameAt = [&snapshot](int width, int height) {
        resizeBenchWindow(width, height);
        for (int i = 0; i < 3; ++i) {
            prepareFrame(snapshot);
            playFrame();
        }
        prepareFrame(snapshot);
        return timeNs(playFrame);
    };
    for (int i = 0; i < warmUpFrames; ++i) {
        frameAt(1280, 1024);
        frameAt(Camera::lockedWidth, Camera::lockedHeight);
    }
    // The frame really is 1280 x 1024: the corner pixel of the band above the stage is black.
    frameAt(1280, 1024);
    GLubyte corner[4] = {255, 255, 255, 255};
    glReadBuffer(GL_FRONT);
    glReadPixels(1279, 1023, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
    glReadBuffer(GL_BACK);
    if (corner[0] != 0 || corner[1] != 0 || corner[2] != 0) {
        state.SkipWithError("the fullscreen frame did not fill 1280 x 1024");
    }
    std::vector<double> fullscreen;
    std::vector<double> windowed;
    for (auto _ : state) {
        fullscreen.push_back(frameAt(1280, 1024));
        windowed.push_back(frameAt(Camera::lockedWidth, Camera::lockedHeight));
        state.SetIterationTime(fullscreen.back() * 1e-9);
    }
    resizeBenchWindow(Camera::lockedWidth, Camera::lockedHeight);
    state.counters["fullscreen_ms"] = medianOf(fullscreen) * 1e-6;
    state.counters["windowed_ms"] = medianOf(windowed) * 1e-6;
    state.counters["fullscreen_ratio"] = medianRatio(fullscreen, windowed);
}
BENCHMARK(PlayFrameFullscreen)->UseManualTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);

// What each part of the play frame's drawing adds to the background frame, turn about with it.
enum FramePartKind { Ropes, Balls, ScoreText, Meter, PartCount };
const char* const partNames[PartCount] = {"ropes", "balls", "score", "ink_meter"};

void drawPart(FramePartKind part) {
    beginBackgroundFrame();
    switch (part) {
    case Ropes:
        drawRopes(liveWorld().ropeList);
        break;
    case Balls:
        drawBalls(liveWorld().ballField);
        break;
    case ScoreText:
        Score::instance()->drawHud(liveWorld().points);
        break;
    case Meter:
        drawInkMeter(liveWorld().inkMeter);
        break;
    case PartCount:
        break;
    }
    endFrame();
}

void FrameParts(benchmark::State& state) {
    busyScene();
    std::vector<double> background;
    std::vector<double> parts[PartCount];
    for (int i = 0; i < warmUpFrames; ++i) {
        backgroundFrame();
        for (int p = 0; p < PartCount; ++p) {
            drawPart(static_cast<FramePartKind>(p));
        }
    }
    for (auto _ : state) {
        background.push_back(timeNs(backgroundFrame));
        double total = background.back();
        for (int p = 0; p < PartCount; ++p) {
            parts[p].push_back(timeNs([p] { drawPart(static_cast<FramePartKind>(p)); }));
            total += parts[p].back();
        }
        state.SetIterationTime(total * 1e-9);
    }
    state.counters["background_ms"] = medianOf(background) * 1e-6;
    for (int p = 0; p < PartCount; ++p) {
        // The added time, as a share of the background frame.
        std::vector<double> added;
        for (size_t i = 0; i < parts[p].size(); ++i) {
            added.push_back(parts[p][i] - background[i]);
        }
        state.counters[std::string(partNames[p]) + "_ms"] = medianOf(added) * 1e-6;
    }
}
BENCHMARK(FrameParts)->UseManualTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);

// Heap allocations of a steady-state play frame, counted on the thread that runs it.
void PlayFrameAllocations(benchmark::State& state) {
    const SceneSnapshot snapshot = busyScene();
    for (int i = 0; i < warmUpFrames; ++i) {
        prepareFrame(snapshot);
        playFrame();
    }
    AllocationCount total;
    for (auto _ : state) {
        state.PauseTiming();
        prepareFrame(snapshot);
        state.ResumeTiming();
        startCountingAllocations();
        playFrame();
        const AllocationCount frame = stopCountingAllocations();
        total.news += frame.news;
        total.mallocs += frame.mallocs;
    }
    state.counters["new"] =
        benchmark::Counter(static_cast<double>(total.news), benchmark::Counter::kAvgIterations);
    state.counters["malloc"] =
        benchmark::Counter(static_cast<double>(total.mallocs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(PlayFrameAllocations)
    ->Iterations(100)
    ->Repetitions(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

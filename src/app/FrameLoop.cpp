#include "app/FrameLoop.h"

#include "app/FramePacer.h"
#include "app/Game.h"
#include "app/GameKeeper.h"
#include "app/GameWindow.h"
#include "app/HiddenWindow.h"
#include "app/LiveWorld.h"
#include "app/ResizedBuffers.h"
#include "app/WindowVisibility.h"
#include "app/WindowWatch.h"
#include "app/X11Window.h"
#include "view/Camera.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {
// How often the desktop's word on the window is read while no frame comes: often enough that
// play goes on at once when the window is shown again, seldom enough to cost nothing.
constexpr unsigned watchEveryMs = 100;

struct Loop {
    FramePacer pacer;
    bool frameTimerArmed = false;
    bool steppedFrameDue = false;
    bool watchTimerArmed = false;
    bool keeperTimerArmed = false;
    bool seen = true;
    WindowFacts facts;
    WindowWatch watch;
    bool trace = false;
    unsigned long frames = 0;
    uint32_t frameStartMs = 0; // GLUT time the frame being drawn started
    ResizedBuffers buffers;    // whether frames still owe the last resize's clear
    int resizedWidth = 0;      // the size of the last resize
    int resizedHeight = 0;
    bool frameAsked = false;   // a frame was asked of GLUT and has not been drawn yet
    uint32_t frameAskedMs = 0; // when
};

// The one loop has no way back to a fresh start (files/FreshStart.h): it runs only in the game
// itself, and the GLUT timers it arms could not be taken back with it.
Loop& loop() {
    static Loop* theLoop = new Loop();
    return *theLoop;
}

const char* screenName(GameState state) {
    switch (state) {
    case TitleScreen:
        return "title";
    case Instructions:
        return "instructions";
    case Playing:
        return "playing";
    case GameOver:
        return "gameover";
    }
    return "unknown";
}

uint32_t glutNowMs() {
    return static_cast<uint32_t>(glutGet(GLUT_ELAPSED_TIME));
}

// Asks GLUT for a frame. GLUT drops a frame asked while it takes the window for unseen, and
// with no idle callback nothing would ask again: a frame asked and not drawn by the next
// reading of the desktop is asked again then.
void askFrame() {
    Loop& l = loop();
    if (!l.frameAsked) {
        l.frameAsked = true;
        l.frameAskedMs = glutNowMs();
    }
    glutPostRedisplay();
}

void readRefreshRate() {
    Loop& l = loop();
    const double hz = usableRefreshHz(screenRefreshHz());
    if (1000.0 / hz != l.pacer.periodMs()) {
        l.pacer = FramePacer(hz);
    }
}

void frameTimer(int) {
    Loop& l = loop();
    l.frameTimerArmed = false;
    if (!l.seen) {
        return;
    }
    l.steppedFrameDue = true;
    askFrame();
}

void armFrameTimer() {
    Loop& l = loop();
    if (!l.frameTimerArmed) {
        l.frameTimerArmed = true;
        glutTimerFunc(l.pacer.frameDrawn(l.frameStartMs, glutNowMs()), frameTimer, 0);
    }
}

// The window became seen or unseen: the game waits, or goes on from where it stood.
void visibilityMayHaveChanged() {
    Loop& l = loop();
    const bool seen = windowSeen(l.facts);
    if (seen == l.seen) {
        return;
    }
    l.seen = seen;
    if (l.trace) {
        std::fprintf(stderr, "zorvane: window %s\n", seen ? "seen" : "unseen");
    }
    if (seen) {
        readRefreshRate();
        HiddenWindow::instance()->show(glutNowMs());
        askFrame();
    } else {
        l.pacer.rest();
        HiddenWindow::instance()->hide();
    }
}

void watchTimer(int) {
    Loop& l = loop();
    l.watchTimerArmed = false;
    if (l.watch.update(l.facts)) {
        followFullscreenState();
        visibilityMayHaveChanged();
    }
    // The frames right after a resize may still go to the buffers of the old size
    // (ResizedBuffers): a still screen is drawn again until the buffers have the new one.
    if (l.buffers.owed() && !l.frameAsked) {
        askFrame();
    }
    if (l.frameAsked && l.seen && glutNowMs() - l.frameAskedMs >= watchEveryMs) {
        if (l.trace) {
            std::fprintf(stderr, "zorvane: frame asked again\n");
        }
        l.frameAskedMs = glutNowMs();
        glutPostRedisplay();
    }
    l.watchTimerArmed = true;
    glutTimerFunc(watchEveryMs, watchTimer, 0);
}

// While the history is held by another program, the finished game waits to be kept: it is
// tried again on the keeper's schedule, and the game-over screen is drawn again once the
// standing under the score is known.
void keeperTimer(int) {
    Loop& l = loop();
    l.keeperTimerArmed = false;
    GameKeeper* keeper = GameKeeper::instance();
    keeper->gameEnded(liveWorld());
    if (keeper->pending) {
        l.keeperTimerArmed = true;
        glutTimerFunc(static_cast<unsigned>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                GameKeeper::retryEvery)
                                                .count()),
                      keeperTimer, 0);
    } else {
        askFrame();
    }
}
} // namespace

void startFrameLoop() {
    Loop& l = loop();
    const char* trace = std::getenv("ZORVANE_FRAME_TRACE");
    l.trace = trace != nullptr && trace[0] != '\0';
    readRefreshRate();
    const bool swapControl = askSwapEveryRefresh();
    if (l.trace) {
        std::fprintf(stderr, "zorvane: pacing at %.2f Hz, swap control %s\n",
                     1000.0 / l.pacer.periodMs(), swapControl ? "yes" : "no");
    }
    Display* display = glXGetCurrentDisplay();
    if (display != nullptr && l.watch.open(DisplayString(display), glXGetCurrentDrawable())) {
        l.watchTimerArmed = true;
        glutTimerFunc(0, watchTimer, 0);
    }
}

bool takeSteppedFrame() {
    Loop& l = loop();
    l.frameStartMs = glutNowMs();
    if (l.buffers.owed() &&
        l.buffers.frameStarts(windowHasSize(l.resizedWidth, l.resizedHeight), l.frameStartMs)) {
        Camera::instance()->clearOnNextFrame();
    }
    l.frameAsked = false;
    const bool stepped = l.steppedFrameDue && l.seen;
    l.steppedFrameDue = false;
    return stepped;
}

void frameDrawn(GameState drawn, bool stepped) {
    Loop& l = loop();
    const GameState now = worldOnShow().gameState;
    if (l.trace) {
        std::fprintf(stderr, "zorvane: frame %lu %s %s\n", ++l.frames, screenName(drawn),
                     stepped ? "stepped" : "redrawn");
    }
    if (now == GameOver && GameKeeper::instance()->pending && !l.keeperTimerArmed) {
        l.keeperTimerArmed = true;
        glutTimerFunc(0, keeperTimer, 0);
    }
    if (!l.seen || !screenMoves(drawn, now)) {
        l.pacer.rest();
        return;
    }
    armFrameTimer();
}

void inputHandled(GameState before) {
    if (worldOnShow().gameState == before) {
        return;
    }
    // The new screen's clock starts now: a still screen may have rested for long.
    Game::instance()->clock.restart(glutNowMs());
    askFrame();
}

void windowResized(int width, int height) {
    Loop& l = loop();
    if (l.trace) {
        std::fprintf(stderr, "zorvane: window size %d x %d\n", width, height);
    }
    readRefreshRate();
    l.resizedWidth = width;
    l.resizedHeight = height;
    l.buffers.resized(glutNowMs());
    askFrame();
}

void windowMoved() {
    readRefreshRate();
}

void windowStatusChanged(int status) {
    Loop& l = loop();
    if (l.trace) {
        std::fprintf(stderr, "zorvane: window status %d\n", status);
    }
    l.facts.mapped = status != GLUT_HIDDEN;
    l.facts.fullyCovered = status == GLUT_FULLY_COVERED;
    // A window mapped again may have moved to another desktop meanwhile.
    l.watch.update(l.facts);
    visibilityMayHaveChanged();
}

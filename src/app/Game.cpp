#include "app/Game.h"

#include "app/Activity.h"
#include "app/GameKeeper.h"
#include "files/GameData.h"
#include "play/BallField.h"
#include "play/Effects.h"
#include "play/FrameClock.h"
#include "play/GameState.h"
#include "play/InkMeter.h"
#include "play/Rope.h"
#include "play/RopeDrawing.h"
#include "play/World.h"
#include "play/WorldReset.h"
#include "replay/Playback.h"
#include "replay/Recorder.h"
#include "sound/SoundBank.h"
#include "text/Score.h"
#include "view/Arena.h"
#include "view/Camera.h"

#include <GL/freeglut.h>
#include <cstddef>

namespace {
// One step of start-up: its name for the start-up benchmark, what it does in words that finish
// "out of memory while ...", and the step itself.
struct StartStep {
    const char* name;
    const char* activity;
    void (*run)();
};

void showTitlePicture() {
    glShadeModel(GL_FLAT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glClearDepth(1.0);
    glDepthFunc(GL_LEQUAL);
    // Everything lies in the plane z = 0, so with LEQUAL later drawing lands on top of earlier
    // drawing even though play frames never clear the depth buffer.
    glEnable(GL_DEPTH_TEST);
    glClearColor(1, 1, 1, 1);
    Arena::instance()->loadTitlePicture();
}

void loadFont() {
    Arena::instance()->setBounds(arenaTop, arenaRight, arenaBottom, arenaLeft);
    Score::instance()->init();
}

void placeWorld() {
    ballField.init();
    gameState = TitleScreen;
}

void loadOtherPictures() {
    Arena::instance()->loadOtherPictures();
}

void openSound() {
    SoundBank::instance()->init();
    // The world's effects sound from here on.
    setEffectListener([](SoundId id) { SoundBank::instance()->play(id); });
}

void startMusic() {
    SoundBank::instance()->playMusic(DATA_FILE(AUDIO_FOLDER, "backgroundmusic.mp3"));
}

const StartStep firstFrameSteps[] = {
    {"title_picture", "loading the title picture", showTitlePicture},
    {"font", "loading the font", loadFont},
    {"ball_field", "setting up the playing field", placeWorld},
};

const StartStep restOfStartSteps[] = {
    {"other_pictures", "loading the pictures", loadOtherPictures},
    {"sound_device", "opening the sound device", openSound},
    {"music", "starting the music", startMusic},
};

template <size_t N> void runSteps(const StartStep (&steps)[N], Game::StepDone stepDone) {
    for (const StartStep& step : steps) {
        {
            const Activity doing(step.activity);
            step.run();
        }
        if (stepDone != nullptr) {
            stepDone(step.name);
        }
    }
}
} // namespace

Game* Game::instance() {
    static Game* game = new Game();
    return game;
}

Game::Game() : lastMs(static_cast<uint32_t>(glutGet(GLUT_ELAPSED_TIME))), nowMs(0), dt(0) {}

void Game::start(StepDone stepDone) {
    runSteps(firstFrameSteps, stepDone);
}

void Game::finishStart(StepDone stepDone) {
    if (startFinished) {
        return;
    }
    startFinished = true;
    runSteps(restOfStartSteps, stepDone);
}

void Game::hideWindow() {
    if (windowHidden) {
        return;
    }
    windowHidden = true;
    SoundBank::instance()->pause();
}

void Game::showWindow(uint32_t shownMs) {
    if (!windowHidden) {
        return;
    }
    windowHidden = false;
    restartClock(shownMs);
    SoundBank::instance()->resume();
}

void Game::restartClock(uint32_t fromMs) {
    lastMs = fromMs;
}

void Game::measureFrame() {
    nowMs = static_cast<uint32_t>(glutGet(GLUT_ELAPSED_TIME));
    const FrameStep step = frameStepBetween(lastMs, nowMs);
    dt = step.dt;
    stepMs = step.capped ? maxFrameStepMs : nowMs - lastMs;
    if (step.capped) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    lastMs = nowMs;
}

void Game::update() {
    stepWorld(static_cast<float>(dt));
}

void Game::display(bool stepWorld) {
    glPushMatrix();
    Camera::instance()->clearBands();

    const GameState state = gameState;
    if (state == Playing) {
        // A frame that only draws leaves the clock running: the next stepped frame takes the
        // whole step since the last one.
        if (stepWorld) {
            measureFrame();
            if (playback.active) {
                playback.advance(stepMs);
            } else {
                update();
                recorder.frameStepped(stepMs);
            }
        }
        drawPlayingField();
    } else {
        measureFrame();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Arena* arena = Arena::instance();
        if (state == TitleScreen) {
            arena->drawTitleScreen();
        } else if (state == Instructions) {
            arena->drawInstructions();
        } else {
            // Each game-over frame gives the keeper a turn before the standing is drawn: the
            // first keeps the finished game, never waiting on the table's lock.
            GameKeeper* keeper = GameKeeper::instance();
            keeper->gameEnded();
            arena->drawGameOver();
            Score::instance()->drawFinalScore();
            Score::instance()->drawStanding(keeper->standing);
        }
    }

    glutSwapBuffers();
    glPopMatrix();
}

// Play frames never clear: the opaque background covers the window, and later drawing lies on
// top of earlier drawing in this order.
void Game::drawPlayingField() {
    Camera::instance()->applyView();
    Arena::instance()->drawBackground();
    if (currentRope) {
        currentRope->drawLines();
    }
    rubberLine.draw();
    ropeList.draw();
    ballField.draw();
    Score::instance()->drawHud();
    if (playback.active) {
        Score::instance()->drawReplayMark();
    }

    if (currentRope) {
        inkMeter.drawPending(currentRope->getLength());
    } else {
        inkMeter.draw();
    }
}

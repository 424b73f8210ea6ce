#include "app/Game.h"

#include "app/Activity.h"
#include "app/Callbacks.h"
#include "app/FrameClock.h"
#include "app/GameState.h"
#include "app/ScoreKeeper.h"
#include "play/BallField.h"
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

GameState gameState = TitleScreen;

Game* Game::instance() {
    static Game* game = new Game();
    return game;
}

Game::Game() : lastMs(static_cast<uint32_t>(glutGet(GLUT_ELAPSED_TIME))), nowMs(0), dt(0) {}

void Game::start() {
    glShadeModel(GL_FLAT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glClearDepth(1.0);
    glDepthFunc(GL_LEQUAL);
    // Everything lies in the plane z = 0, so with LEQUAL later drawing lands on top of earlier
    // drawing even though play frames never clear the depth buffer.
    glEnable(GL_DEPTH_TEST);
    glClearColor(1, 1, 1, 1);

    {
        const Activity loading("loading the title picture");
        Arena::instance()->loadTitlePicture();
    }
    Arena::instance()->setBounds(arenaTop, arenaRight, arenaBottom, arenaLeft);
    {
        const Activity loading("loading the font");
        Score::instance()->init();
    }
    {
        const Activity settingUp("setting up the playing field");
        ballField.init();
    }

    gameState = TitleScreen;
}

void Game::finishStart() {
    if (startFinished) {
        return;
    }
    startFinished = true;
    {
        const Activity loading("loading the pictures");
        Arena::instance()->loadOtherPictures();
    }
    SoundBank::instance()->init();
    SoundBank::instance()->playMusic("./audio/backgroundmusic.mp3");
}

void Game::hideWindow() {
    if (windowHidden) {
        return;
    }
    windowHidden = true;
    glutIdleFunc(nullptr);
    SoundBank::instance()->pause();
}

void Game::showWindow(uint32_t shownMs) {
    if (!windowHidden) {
        return;
    }
    windowHidden = false;
    lastMs = shownMs;
    SoundBank::instance()->resume();
    glutIdleFunc(idleCallback);
    glutPostRedisplay();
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

void Game::display() {
    glPushMatrix();
    measureFrame();

    const GameState state = gameState;
    if (state == Playing) {
        if (playback.active) {
            playback.advance(nowMs);
        } else {
            update();
            recorder.frameStepped(stepMs);
        }
        drawPlayingField();
    } else {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Arena* arena = Arena::instance();
        if (state == TitleScreen) {
            arena->drawTitleScreen();
        } else if (state == Instructions) {
            arena->drawInstructions();
        } else {
            // Each game-over frame gives the keeper a turn before the standing is drawn: the
            // first keeps the finished game, never waiting on the table's lock.
            ScoreKeeper* keeper = ScoreKeeper::instance();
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

    if (currentRope) {
        inkMeter.drawPending(currentRope->getLength());
    } else {
        inkMeter.draw();
    }
}

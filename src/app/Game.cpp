#include "app/Game.h"

#include "app/Activity.h"
#include "app/Callbacks.h"
#include "app/GameKeeper.h"
#include "app/LiveWorld.h"
#include "files/GameData.h"
#include "play/World.h"
#include "play/WorldReset.h"
#include "replay/PlayFrame.h"
#include "replay/Playback.h"
#include "replay/Recorder.h"
#include "sound/SoundBank.h"
#include "text/Score.h"
#include "view/Arena.h"
#include "view/Camera.h"
#include "view/PlayField.h"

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

// The live world seeded from the clock, its balls placed, on the title screen.
void placeWorld() {
    World& world = liveWorld();
    buildBallSprites();
    startWorld(world, clockSeed());
    world.gameState = TitleScreen;
}

void loadOtherPictures() {
    Arena::instance()->loadOtherPictures();
}

void openSound() {
    SoundBank::instance()->init();
    // The world's effects sound from here on.
    liveWorld().effects = soundEffect;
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

} // namespace

void soundEffect(SoundId id) {
    SoundBank::instance()->play(id);
}

namespace {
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

Game::Game() : clock(static_cast<uint32_t>(glutGet(GLUT_ELAPSED_TIME))) {}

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
    glutIdleFunc(nullptr);
    SoundBank::instance()->pause();
}

void Game::showWindow(uint32_t shownMs) {
    if (!windowHidden) {
        return;
    }
    windowHidden = false;
    clock.restart(shownMs);
    SoundBank::instance()->resume();
    glutIdleFunc(idleCallback);
    glutPostRedisplay();
}

void Game::display() {
    const FrameStep step = clock.tick(static_cast<uint32_t>(glutGet(GLUT_ELAPSED_TIME)));
    glPushMatrix();
    // After a stall the frame starts from a cleared stage.
    Camera::instance()->beginFrame(step.capped);

    if (playback.active) {
        playback.advance(step.ms);
    }
    const World& shown = playback.active ? playback.world() : liveWorld();
    const GameState state = shown.gameState;
    if (state == Playing) {
        if (!playback.active) {
            playFrame(liveWorld(), step.ms, &recorder);
        }
        drawPlayingField(shown);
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
            GameKeeper* keeper = GameKeeper::instance();
            keeper->gameEnded(liveWorld());
            arena->drawGameOver();
            Score::instance()->drawFinalScore(shown.points);
            Score::instance()->drawStanding(keeper->standing);
        }
    }

    glutSwapBuffers();
    glPopMatrix();
}

// The field, then the running score over it.
void Game::drawPlayingField(const World& world) {
    Camera::instance()->applyView();
    drawPlayField(world);
    Score::instance()->drawHud(world.points);
    if (playback.active) {
        Score::instance()->drawReplayMark();
    }
}

#include "app/Game.h"

#include "app/GameKeeper.h"
#include "app/LiveWorld.h"
#include "files/FreshStart.h"
#include "replay/PlayFrame.h"
#include "replay/Playback.h"
#include "replay/Recorder.h"
#include "sound/SoundBank.h"
#include "view/Screen.h"

#include <GL/freeglut.h>

void soundEffect(SoundId id) {
    SoundBank::instance()->play(id);
}

Game* Game::instance() {
    static Game* game = new Game();
    // Back as made: its clock starts again from GLUT's time.
    static const FreshStart freshStart([] { *game = Game(); });
    return game;
}

Game::Game() : clock(static_cast<uint32_t>(glutGet(GLUT_ELAPSED_TIME))) {}

const World& worldOnShow() {
    return playback.active ? playback.world() : liveWorld();
}

void Game::display(bool stepped) {
    // The frame's work, by the screen of the world on show as the frame begins: in play the
    // world takes its step; on a game-over frame the keeper has its turn before the standing is
    // drawn, the first keeping the finished game, never waiting on the history's lock. A play
    // frame that only draws leaves the clock running.
    const World& shown = worldOnShow();
    const GameState state = shown.gameState;
    FrameStep step = {0, false};
    if (state != Playing || stepped) {
        step = clock.tick(static_cast<uint32_t>(glutGet(GLUT_ELAPSED_TIME)));
    }
    GameKeeper* keeper = GameKeeper::instance();
    if (state == Playing && stepped) {
        if (playback.active) {
            playback.advance(step.ms);
        } else {
            playFrame(liveWorld(), step.ms, &recorder);
        }
    } else if (state == GameOver) {
        keeper->gameEnded(liveWorld());
    }

    // Then its picture, into the back buffer, which the window then shows. After a stall the
    // frame starts from a cleared stage.
    drawScreen(state, shown, keeper->standing, playback.active, step.capped);
    glutSwapBuffers();
}

/*
 * Draws one frame from the state it is given: the camera prepares the stage first, then either the
 * field with its running score or one full-window picture follows.
 */
#include "view/Screen.h"

#include "history/Standing.h"
#include "play/WorldState.h"
#include "text/Score.h"
#include "view/Arena.h"
#include "view/Camera.h"
#include "view/PlayField.h"

#include <GL/gl.h>

void drawScreen(GameState screen, const World& shown, const Standing& standing, bool replayMark,
                bool clearStage) {
    // Play resets the current matrix to the camera's view, so the caller's matrix is saved here;
    // every case breaks out to the matching pop.
    glPushMatrix();
    Camera::instance()->beginFrame(clearStage);
    Arena* arena = Arena::instance();
    switch (screen) {
    case Playing:
        drawPlayingField(shown, replayMark);
        break;
    case TitleScreen:
    case Instructions:
    case GameOver:
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (screen == TitleScreen) {
            arena->drawTitleScreen();
        } else if (screen == Instructions) {
            arena->drawInstructions();
        } else {
            arena->drawGameOver();
            Score::instance()->drawFinalScore(shown.points);
            Score::instance()->drawStanding(standing);
        }
        break;
    }
    glPopMatrix();
}

void drawPlayingField(const World& world, bool replayMark) {
    // Must come before drawPlayField, which places everything relative to the view already in the
    // modelview matrix.
    Camera::instance()->applyView();
    drawPlayField(world);
    Score::instance()->drawHud(world.points);
    if (replayMark) {
        Score::instance()->drawReplayMark();
    }
}

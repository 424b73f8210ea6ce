/*
 * Plays a scripted game in the live world through Mouse and playFrame until the recorder stops
 * recording or 20000 frames pass, then returns the recording.
 */
#include "support/ShortGame.h"

#include "app/LiveWorld.h"
#include "app/Mouse.h"
#include "play/GameState.h"
#include "play/WorldReset.h"
#include "replay/PlayFrame.h"
#include "replay/Recorder.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

Recording shortGame() {
    World& world = liveWorld();
    startWorld(world, 99);
    world.gameState = Instructions;
    Mouse* mouse = Mouse::instance();
    mouse->onMotion(400, 300);
    mouse->onButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 400, 300);
    mouse->onButton(GLUT_LEFT_BUTTON, GLUT_UP, 400, 300);
    for (int frame = 0; frame < 20000 && recorder.recording; ++frame) {
        if (frame == 5) {
            mouse->onButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 400, 300);
        } else if (frame > 5 && frame < 30) {
            // The drag ends at frame 29 on 400 + 8 * 24 = 592, the x where frame 30 releases.
            mouse->onMotion(400 + 8 * (frame - 5), 300);
        } else if (frame == 30) {
            mouse->onButton(GLUT_LEFT_BUTTON, GLUT_UP, 592, 300);
        }
        playFrame(world, 17, &recorder);
    }
    EXPECT_TRUE(recorder.finished);
    // Taken before clear(), which resets the recorder.
    Recording game = recorder.game;
    recorder.clear();
    return game;
}

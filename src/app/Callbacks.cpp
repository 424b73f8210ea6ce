#include "app/Callbacks.h"

#include "app/FrameLoop.h"
#include "app/Game.h"
#include "app/GameKeeper.h"
#include "app/GameWindow.h"
#include "app/LiveWorld.h"
#include "app/Mouse.h"
#include "app/StartUp.h"
#include "view/Camera.h"

#include <GL/freeglut.h>

namespace {
constexpr unsigned char escapeKey = 27;
} // namespace

// Whatever size the window has, the stage shows in it; a size the window was not meant to
// take is asked back.
void reshapeCallback(int width, int height) {
    Camera::instance()->reshape(width, height);
    keepWindowSize(width, height);
    windowResized(width, height);
}

// Frames are paced at the rate of the monitor the window is on; a window moved for fullscreen
// may need its fixed size no more.
void positionCallback(int, int) {
    followFullscreenState();
    windowMoved();
}

// The first frame is the title; the rest of start-up follows it at once. Only a frame the
// pacer made due steps the world; an expose or a resize draws it as it stands.
void displayCallback() {
    const GameState drawn = worldOnShow().gameState;
    const bool stepped = takeSteppedFrame();
    Game::instance()->display(stepped);
    StartUp::instance()->finish();
    frameDrawn(drawn, stepped);
}

// GLUT tells whether the window is unmapped or fully covered; the rest of what decides
// whether anyone can see it comes from the desktop (FrameLoop).
void windowStatusCallback(int state) {
    windowStatusChanged(state);
}

// The window is closing and the game ends after this: a finished game still waiting for the
// history is kept first, or one line says it was not.
void closeCallback() {
    GameKeeper::instance()->windowClosing(liveWorld());
}

// The mouse's events in window pixels (Mouse::windowMotion, windowButton).
void motionCallback(int x, int y) {
    Mouse::instance()->windowMotion(x, y);
}

void passiveMotionCallback(int x, int y) {
    Mouse::instance()->windowMotion(x, y);
}

void mouseCallback(int button, int state, int x, int y) {
    Mouse::instance()->windowButton(button, state, x, y);
}

// The game is played with the mouse alone. Two keys are window commands, as in other desktop
// programs: F11 shows the window fullscreen or back, Escape leaves fullscreen. Every other key
// is ignored, and no key changes play.
void keyCallback(unsigned char key, int, int) {
    if (key == escapeKey) {
        leaveFullscreen();
    }
}

void specialKeyCallback(int key, int, int) {
    if (key == GLUT_KEY_F11) {
        toggleFullscreen();
    }
}

void keyUpCallback(unsigned char, int, int) {}

void specialKeyUpCallback(int, int, int) {}

#include "app/Mouse.h"

#include "app/FrameLoop.h"
#include "app/Game.h"
#include "app/GameKeeper.h"
#include "app/LiveWorld.h"
#include "app/StartUp.h"
#include "files/FreshStart.h"
#include "play/Input.h"
#include "replay/Playback.h"
#include "replay/Recorder.h"
#include "view/Camera.h"
#include "view/Stage.h"

#include <GL/freeglut.h>

Mouse* Mouse::instance() {
    static Mouse* mouse = new Mouse();
    static const FreshStart freshStart([] { *mouse = Mouse(); });
    return mouse;
}

void Mouse::onMotion(int x, int y) {
    pointerMoved = true;
    recorder.input(InputKind::Motion, 0, x, y);
    applyInput(liveWorld(), InputKind::Motion, 0, x, y);
}

void Mouse::onPassiveMotion(int x, int y) {
    onMotion(x, y);
}

namespace {
// Whether the player's mouse counts now: start-up is finished before any of it is handled, and
// while a recorded game is shown it changes nothing.
bool playersMouseCounts() {
    StartUp::instance()->finish();
    return !playback.active;
}
} // namespace

void Mouse::windowMotion(int x, int y) {
    if (playersMouseCounts()) {
        const StagePixel at = windowToStage(Camera::instance()->stage, x, y);
        onMotion(at.x, at.y);
    }
}

void Mouse::windowButton(int button, int state, int x, int y) {
    if (playersMouseCounts()) {
        const GameState before = worldOnShow().gameState;
        const StagePixel at = windowToStage(Camera::instance()->stage, x, y);
        onButton(button, state, at.x, at.y);
        inputHandled(before);
    }
}

// freeglut reports the wheel's notches and any side buttons as buttons 3 and up, each with a
// press and a release. The game's buttons are the other three (isGameButton), GLUT's numbers
// for them the rules' own.
static_assert(GLUT_LEFT_BUTTON == leftButton && GLUT_MIDDLE_BUTTON == middleButton &&
              GLUT_RIGHT_BUTTON == rightButton);

void Mouse::onButton(int button, int state, int x, int y) {
    if (!isGameButton(button)) {
        return; // neither its press nor its release
    }
    const InputKind kind = state == GLUT_DOWN ? InputKind::Press : InputKind::Release;
    recorder.input(kind, button, x, y);
    World& world = liveWorld();
    if (applyInput(world, kind, button, x, y) == InputOutcome::PlayStarted) {
        Camera::instance()->clearOnNextFrame();
        GameKeeper::instance()->playStarted();
        const StagePixel last = worldToStage({world.pointer.worldX, world.pointer.worldY});
        recorder.begin(world.random.seed(), pointerMoved, last.x, last.y);
    }
}

#include "app/Mouse.h"

#include "app/GameKeeper.h"
#include "app/GameState.h"
#include "play/MathUtil.h"
#include "play/RopeDrawing.h"
#include "play/World.h"
#include "replay/Recorder.h"
#include "view/Camera.h"

#include <GL/freeglut.h>
#include <algorithm>

Mouse* Mouse::instance() {
    static Mouse* mouse = new Mouse();
    return mouse;
}

void Mouse::mapToWorld(double px, double py) {
    Camera* camera = Camera::instance();
    const int width = camera->getWidth();
    const int height = camera->getHeight();
    if (px < 0) {
        px = 0;
    } else if (px > width) {
        px = width;
    }
    if (py < 0) {
        py = 0;
    } else if (py > height) {
        py = height;
    }

    const int halfW = width / 2;
    const int halfH = height / 2;
    const float sx = static_cast<float>(px - halfW);
    const float sy = static_cast<float>(py - halfH);
    // Both axes use the vertical half-size: the projection's aspect equals the window's.
    const double k = 1.0 / halfH;
    worldX = static_cast<float>(camera->halfHeight() * (sx * k) - camera->getOffsetX());
    worldY = static_cast<float>(camera->halfHeight() * -(sy * k) - camera->getOffsetY());
}

void Mouse::onMotion(int x, int y) {
    pointerMoved = true;
    lastPixelX = std::clamp(x, 0, windowWidth);
    lastPixelY = std::clamp(y, 0, windowHeight);
    recorder.input(InputKind::Motion, 0, x, y);
    mapToWorld(x, y);
    dragRope(worldX, worldY);
}

void Mouse::onPassiveMotion(int x, int y) {
    onMotion(x, y);
}

namespace {
// freeglut reports the wheel's notches and any side buttons as buttons 3 and up, each with a
// press and a release. The game's buttons are the other three.
bool isGameButton(int button) {
    return button == GLUT_LEFT_BUTTON || button == GLUT_MIDDLE_BUTTON ||
           button == GLUT_RIGHT_BUTTON;
}
} // namespace

void Mouse::onButton(int button, int state, int x, int y) {
    if (!isGameButton(button)) {
        return; // neither its press nor its release
    }
    recorder.input(state == GLUT_DOWN ? InputKind::Press : InputKind::Release, button, x, y);
    if (state == GLUT_DOWN) {
        switch (gameState) {
        case TitleScreen:
            gameState = Instructions;
            return;
        case Instructions:
            gameState = Playing;
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            GameKeeper::instance()->playStarted();
            recorder.begin(randomSeed, pointerMoved, lastPixelX, lastPixelY);
            return;
        case GameOver:
            return;
        case Playing:
            break;
        }
        // Rope drawing uses the point of the last movement, not this event's.
        if (button == GLUT_LEFT_BUTTON) {
            beginRope(worldX, worldY);
        }
    }
    if (state == GLUT_UP) {
        endRope(worldX, worldY);
    }
}

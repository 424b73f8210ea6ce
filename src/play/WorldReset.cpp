#include "play/WorldReset.h"

#include "app/GameState.h"
#include "app/Mouse.h"
#include "play/BallField.h"
#include "play/InkMeter.h"
#include "play/MathUtil.h"
#include "play/Rope.h"
#include "play/RopeDrawing.h"
#include "play/World.h"
#include "text/Score.h"
#include "view/Arena.h"

void resetWorld() {
    ballField.balls.clear();
    ballField.player = Ball();
    ballField.bonusTimer = 0;
    ropeList.ropes.clear();
    inkMeter = InkMeter();
    isDrawing = false;
    currentRope.reset();
    rubberLine = RopeSegment();
    Score::instance()->points = 0;
    gameState = TitleScreen;
    *Mouse::instance() = Mouse();
}

void startWorld(uint32_t seed) {
    resetWorld();
    Arena::instance()->setBounds(arenaTop, arenaRight, arenaBottom, arenaLeft);
    seedRandom(seed);
    ballField.placeBalls();
    gameState = Playing;
}

void stepWorld(float dt) {
    ballField.update(dt);
    ropeList.update(dt);
}

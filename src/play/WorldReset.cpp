#include "play/WorldReset.h"

#include "play/BallField.h"
#include "play/MathUtil.h"
#include "play/WorldState.h"

void resetWorld() {
    world = World();
}

void startWorld(uint32_t seed) {
    resetWorld();
    seedRandom(seed);
    ballField.placeBalls();
    gameState = Playing;
}

void stepWorld(float dt) {
    ballField.update(dt);
    ropeList.update(dt);
}

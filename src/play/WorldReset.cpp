/*
 * Resets, starts and steps a world as one value, in a fixed order of calls.
 */
#include "play/WorldReset.h"

#include "play/WorldState.h"

void resetWorld(World& world) {
    world = World();
}

void startWorld(World& world, uint32_t seed) {
    // Kept aside because the reset clears the listener.
    const EffectListener effects = world.effects;
    resetWorld(world);
    world.effects = effects;
    // Seeded before the balls are placed, since placeBalls is handed this generator.
    world.random.reseed(seed);
    world.ballField.placeBalls(world.random);
    world.gameState = Playing;
}

void stepWorld(World& world, float dt) {
    const FieldFrame frame =
        world.ballField.update(dt, world.ropeList, world.random, world.effects);
    world.points += frame.points;
    if (frame.playerHit) {
        world.gameState = GameOver;
    }
    world.ropeList.update(dt);
}

// An hour of play with no window: the world update alone (ball field, rope list, rope drag)
// in steps of 1/60 s, driven by a scripted player, with every rule of the world checked after
// the mouse events and after the update of every frame.
//
// An enemy that reaches the player ends the game, and the real game stops updating there. The
// soak puts the state back to Playing and plays on: the ring of rope around the player keeps
// most enemies off, but not all, and the point of the soak is an hour of a growing world, so a
// game over is checked (the crash sound, the update stopped at that enemy) and then ignored.
#include "WorldLedger.h"
#include "support/ScriptedPlayer.h"

#include "play/BallField.h"
#include "play/GameState.h"
#include "play/InkMeter.h"
#include "play/Rope.h"
#include "play/RopeDrag.h"
#include "play/WorldReset.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>

namespace {

constexpr float frameTime = 1.0f / 60;
constexpr long hourOfFrames = 60L * 60 * 60;

// The seed of both the game's generator and the player's; ZORVANE_SOAK_SEED picks another run.
unsigned soakSeed() {
    const char* given = std::getenv("ZORVANE_SOAK_SEED");
    return given != nullptr ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : 20261215;
}

// The world as a game begins play, with a fixed seed instead of the clock's, so a failing run
// can be run again.
TEST(SoakTest, AnHourOfPlayKeepsEveryRuleOfTheWorld) {
    const unsigned seed = soakSeed();
    World world;
    startWorld(world, seed);
    ScriptedPlayer player(world, seed);
    WorldLedger ledger(world);
    for (long frame = 0; frame < hourOfFrames; ++frame) {
        const double time = frame * static_cast<double>(frameTime);
        player.act(time);
        ASSERT_TRUE(ledger.checkInput()) << "before frame " << frame << ", seed " << seed;
        stepWorld(world, frameTime);
        ASSERT_TRUE(ledger.checkFrame(frameTime))
            << "in frame " << frame << " at " << time << " s, seed " << seed;
        if (world.gameState == GameOver) {
            world.gameState = Playing;
        }
    }

    const SoakTally& t = ledger.tally();
    const ScriptedPlayer::Tally& hand = player.tally();
    std::cout << "soak, seed " << seed << ": " << t.frames << " frames, " << t.gameOvers
              << " of them ended by an enemy at the player\n  hand: " << hand.rings
              << " rings begun, " << hand.ringsDropped << " dropped; " << hand.scribbles
              << " scribbles, " << hand.clicks << " clicks, " << hand.droppedLines
              << " dropped lines\n  ropes: " << t.ropesCommitted << " committed, "
              << t.ropesVanished << " vanished, at most " << t.mostRopes << " at once; "
              << t.ropeBounces << " bounces\n  balls: " << t.enemiesSpawned << " enemies spawned; "
              << t.bonusesSpawned << " bonuses spawned, " << t.bonusesCollected << " collected, "
              << t.bonusesExpired << " expired; at most " << t.mostBalls
              << " at once; largest speed drift " << t.largestSpeedDrift << "\n";
    // The hour held everything the world and the hand do, many times over.
    EXPECT_GT(hand.rings - hand.ringsDropped, 100);
    EXPECT_GT(hand.ringsDropped, 10);
    EXPECT_GT(hand.scribbles, 50);
    EXPECT_GT(hand.clicks, 50);
    EXPECT_GT(hand.droppedLines, 50);
    EXPECT_GT(t.ropesCommitted, 150);
    EXPECT_GT(t.enemiesSpawned, 40);
    EXPECT_GT(t.bonusesCollected, 50);
    EXPECT_GT(t.bonusesExpired, 200);
    EXPECT_GT(t.ropeBounces, 5000);
    EXPECT_GT(t.gameOvers, 0);
    // Each frame changes a speed by float rounding at most (checked frame by frame); over an
    // hour of bounces the drift from the speed at spawn stays far below a thousandth.
    EXPECT_LT(t.largestSpeedDrift, 1e-3);
}

} // namespace

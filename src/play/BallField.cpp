/*
 * Runs the arena's balls one frame at a time. placeBalls must come first, since it sets up the
 * player's ball and the bonus timer that update relies on. Within a frame a ball moves, is turned
 * by ropes and then by walls, and only then is tested against the player, so contact is judged
 * where the ball ends up. Points and a hit go back in the FieldFrame, while sounds leave at once
 * through the listener.
 */
#include "play/BallField.h"

#include "play/MathUtil.h"
#include "play/Random.h"
#include "play/Rope.h"
#include "play/World.h"

#include <algorithm>

namespace {
constexpr int startingEnemies = 2;
} // namespace

namespace {
// Seconds from one bonus to the next, and a bonus's lifetime: each picked evenly in its range.
constexpr float bonusDelayMin = 2;
constexpr float bonusDelayMax = 5;
constexpr float bonusLifetimeMin = 7;
constexpr float bonusLifetimeMax = 13;

// Takes one number from the generator: a draw of 5000 out of 10000 gives about 0.5 * (5 - 2) + 2 =
// 3.5 seconds.
float randomBonusDelay(Random& random) {
    return static_cast<float>(random.between(bonusDelayMin, bonusDelayMax));
}
} // namespace

void BallField::placeBalls(Random& random) {
    balls.clear();
    player = Ball();
    player.setKind(Player);
    player.setX(playerX);
    player.setY(playerY);
    player.setRadius(3);

    // The generator's first number after the seeding.
    bonusTimer = randomBonusDelay(random);
    for (int i = 0; i < startingEnemies; ++i) {
        // Each spawn takes three numbers, so the set-up uses seven with the delay's one; another
        // count or order would change the game a seed gives.
        std::unique_ptr<Ball> enemy = spawnBall(random);
        enemy->setKind(Enemy);
        add(std::move(enemy));
    }
}

FieldFrame BallField::update(float dt, const RopeList& ropes, Random& random,
                             EffectListener effects) {
    FieldFrame frame;
    const float left = static_cast<float>(arenaLeft);
    const float right = static_cast<float>(arenaRight);
    const float floor = static_cast<float>(arenaBottom + stripHeight);
    const float top = static_cast<float>(arenaTop);

    // Removals shorten the list, so the walk stays on the same place after one.
    size_t i = 0;
    while (i < balls.size()) {
        Ball& b = *balls[i];
        b.update(dt);
        if (ropes.collide(b, dt)) {
            // The number is drawn even when nobody listens, so a silent run keeps the same random
            // sequence.
            playEffect(effects, static_cast<SoundId>(Bounce1 + random.below(2)));
        }

        // Inclusive tests; the ball is placed touching the wall and the component negated
        // whatever its sign. Each test sees what the ones before it did.
        if (static_cast<double>(b.getX()) - b.getRadius() <= left) {
            b.setX(static_cast<float>(static_cast<double>(left) + b.getRadius()));
            b.setVx(b.getVx() * -1);
        }
        if (static_cast<double>(b.getX()) + b.getRadius() >= right) {
            b.setX(static_cast<float>(static_cast<double>(right) - b.getRadius()));
            b.setVx(b.getVx() * -1);
        }
        if (static_cast<double>(b.getY()) - b.getRadius() <= floor) {
            b.setY(static_cast<float>(static_cast<double>(floor) + b.getRadius()));
            b.setVy(b.getVy() * -1);
        }
        if (static_cast<double>(b.getY()) + b.getRadius() >= top) {
            b.setY(static_cast<float>(static_cast<double>(top) - b.getRadius()));
            b.setVy(b.getVy() * -1);
        }

        const double d2 = distanceSquared(player.getX(), player.getY(), b.getX(), b.getY());
        const double reach = static_cast<double>(player.getRadius()) + b.getRadius();
        // Comparing squares spares a root: radii 3 and 2 reach 5, so the balls touch when d2 is 25
        // or less.
        if (reach * reach >= d2) {
            if (b.getKind() == Enemy) {
                frame.playerHit = true;
                playEffect(effects, Crash1);
                return frame; // the rest of the field stays as it was
            }
            if (b.getKind() == Bonus) {
                frame.points += bonusPoints;
                // This destroys b, so nothing may read it afterwards; the next ball now sits at i.
                remove(&b);
                playEffect(effects, Bonus1);
                continue;
            }
        }

        // The kind is tested too because enemies keep a lifetime of -1. A bonus touched in its
        // last frame has already scored above.
        if (b.getKind() == Bonus && b.getLifetime() <= 0) {
            remove(&b);
            continue;
        }
        ++i;
    }

    // The timer is tested before it is reduced, so a bonus comes on the frame after it runs out.
    // Added after the walk, it first moves in the next update.
    if (bonusTimer <= 0) {
        std::unique_ptr<Ball> bonus = spawnBall(random);
        bonus->setKind(Bonus);
        bonus->setLifetime(static_cast<float>(random.between(bonusLifetimeMin, bonusLifetimeMax)));
        add(std::move(bonus));
        playEffect(effects, Pop1);
        bonusTimer = randomBonusDelay(random);
    } else {
        bonusTimer -= dt;
    }
    return frame;
}

void BallField::add(std::unique_ptr<Ball> ball) {
    balls.push_back(std::move(ball));
}

void BallField::remove(const Ball* ball) {
    const auto found =
        std::find_if(balls.begin(), balls.end(),
                     [ball](const std::unique_ptr<Ball>& b) { return b.get() == ball; });
    if (found != balls.end()) {
        balls.erase(found);
    }
}

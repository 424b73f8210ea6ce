/*
 * Works out, in float steps of its own, what each phase of a frame should have left behind, and
 * compares that with the live world. Balls and ropes are known by their address and by a copy of
 * their last checked numbers. A counter of effects fills between checks, so the sounds tell how
 * many balls came, bounced or were collected. The input check belongs before the world's step and
 * the frame check after it: each starts from the copies the other left and clears the counter at
 * its end. A failed check returns with copies and counter half updated, so the run has to stop
 * there.
 */
#include "WorldLedger.h"

#include "play/BallField.h"
#include "play/Effects.h"
#include "play/GameState.h"
#include "play/InkMeter.h"
#include "play/Rope.h"
#include "play/World.h"
#include "play/WorldState.h"
#include "text/Score.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Effects asked for since the last check, by SoundId.
std::array<int, 7> played{};

// A plain function has no ledger to write to, so the counts sit at file level. Two ledgers alive
// at once would share them, and a check of one would clear them for both.
void countEffect(SoundId id) {
    ++played[id];
}

// Walls as the ball field has them, and where balls are born.
constexpr float left = static_cast<float>(arenaLeft), right = static_cast<float>(arenaRight),
                floorLine = static_cast<float>(arenaBottom + stripHeight),
                top = static_cast<float>(arenaTop);
// The two lists combine into four spawn points. These values are exact in float, so atSpawnPoint
// can compare with ==.
constexpr float spawnX[] = {-25, 25};
constexpr float spawnY[] = {18.75f, 56.25f};
constexpr float lowestSpeed = 20, highestSpeed = 35;
// One rope bounce rounds each velocity component to float once, and a ball bounces off at most
// one rope a frame; wall bounces only negate. So a frame may change a speed by a few float
// roundings, and no more.
constexpr double speedChangePerFrame = 1e-6;
constexpr double ropeLife = 4.5; // seconds from a thickness of 1.5 at a third of a unit a second

// Returns from the enclosing function at the first broken rule. The message may hold several <<
// and is evaluated only on failure. It expands to a bare if, so an else right after it would
// attach to that if; keep it inside braces.
#define REQUIRE(condition, what)                                                                   \
    if (!(condition))                                                                              \
    return ::testing::AssertionFailure() << what

bool finite(const Ball& b) {
    return std::isfinite(b.getX()) && std::isfinite(b.getY()) && std::isfinite(b.getVx()) &&
           std::isfinite(b.getVy()) && std::isfinite(b.getSpeed());
}

bool atSpawnPoint(const Ball& b) {
    return (b.getX() == spawnX[0] || b.getX() == spawnX[1]) &&
           (b.getY() == spawnY[0] || b.getY() == spawnY[1]);
}

// Touching counts as reaching: with radii 2 and 2 the reach is 4, and centres exactly 4 apart
// already pass (16 >= 16).
bool touchesPlayer(const Ball& p, const Ball& b) {
    const double dx = static_cast<double>(p.getX()) - b.getX();
    const double dy = static_cast<double>(p.getY()) - b.getY();
    const double reach = static_cast<double>(p.getRadius()) + b.getRadius();
    return reach * reach >= dx * dx + dy * dy;
}

// A ball's lifetime after one update: only a positive one counts down.
float lifetimeAfter(float lifetime, float dt) {
    // Subtracted in double and rounded to float once, since checkBall compares the result with ==.
    // An enemy's -1 passes through unchanged; a bonus at 0.01 goes to about -0.0067 after 1/60 s.
    return lifetime > 0 ? static_cast<float>(static_cast<double>(lifetime) - dt) : lifetime;
}

::testing::AssertionResult freshBall(const Ball& b, BallKind kind) {
    REQUIRE(b.getKind() == kind, "a new ball of kind " << b.getKind() << ", not " << kind);
    REQUIRE(atSpawnPoint(b), "a new ball at (" << b.getX() << ", " << b.getY() << ")");
    REQUIRE(b.getRadius() == 2, "a new ball of radius " << b.getRadius());
    REQUIRE(finite(b), "a new ball with a velocity that is not finite");
    // The range is half open, with a millionth of slack for float rounding: 19.99998 still passes
    // at the low end.
    REQUIRE(b.getSpeed() >= lowestSpeed * (1 - 1e-6) && b.getSpeed() < highestSpeed * (1 + 1e-6),
            "a new ball at speed " << b.getSpeed());
    if (kind == Bonus) {
        REQUIRE(b.getLifetime() >= 7 && b.getLifetime() < 13,
                "a new bonus to live " << b.getLifetime() << " s");
    } else {
        // Not being positive, -1 is left alone by lifetimeAfter, so an enemy has no countdown to
        // run out.
        REQUIRE(b.getLifetime() == -1, "a new enemy with lifetime " << b.getLifetime());
    }
    return ::testing::AssertionSuccess();
}

} // namespace

// Takes a baseline and tests nothing. Balls already there take their current speed as spawn speed,
// and ropes start at an age of 0 frames whatever their thickness. checkFrame counts on exactly two
// enemies being present at this point.
WorldLedger::WorldLedger(World& watched) : world(watched) {
    played.fill(0);
    world.effects = countEffect;
    for (const auto& b : world.ballField.balls) {
        balls.push_back({b.get(), b->getKind(), b->getX(), b->getY(), b->getVx(), b->getVy(),
                         b->getSpeed(), b->getLifetime(), b->getRadius(), b->getSpeed()});
    }
    for (const auto& r : world.ropeList.ropes) {
        ropes.push_back({r.get(), r->getThickness(), 0});
    }
    ink = world.inkMeter.ink;
    bonusTimer = world.ballField.bonusTimer;
    points = world.points;
}

// Writes to the world, so the world must outlive the ledger.
WorldLedger::~WorldLedger() {
    world.effects = nullptr;
}

::testing::AssertionResult WorldLedger::checkInput() {
    const auto& field = world.ballField.balls;
    const auto& list = world.ropeList.ropes;
    // These sounds belong to the update of the balls, which must not have run since the last
    // check. Pop4 is left out because ink may buy enemies here; it is matched further down.
    REQUIRE(played[Crash1] + played[Pop1] + played[Bonus1] + played[Bounce1] + played[Bounce2] == 0,
            "the mouse made a ball move");

    // Committed ropes are appended; the ropes before them stay as they were.
    REQUIRE(list.size() >= ropes.size(), "a rope left the list between frames");
    // The size check above keeps list[i] in range. Address and thickness must both match, so two
    // ropes that changed places fail too.
    for (size_t i = 0; i < ropes.size(); ++i) {
        REQUIRE(list[i].get() == ropes[i].rope && list[i]->getThickness() == ropes[i].thickness,
                "rope " << i << " changed between frames");
    }
    // The ink meter's sum, in its own float steps, and the enemies it owes.
    float expectedInk = ink;
    int owed = 0;
    for (size_t i = ropes.size(); i < list.size(); ++i) {
        const Rope& rope = *list[i];
        REQUIRE(rope.getThickness() == 1.5f, "a rope committed at thickness " << rope.thickness);
        REQUIRE(rope.segmentCount() > 0, "a rope committed without a segment");
        double sum = 0;
        for (int s = 0; s < rope.segmentCount(); ++s) {
            const RopeSegment& seg = *rope.segments[s];
            sum += seg.getLength();
            if (s > 0) {
                const RopeSegment& before = *rope.segments[s - 1];
                REQUIRE(seg.getX1() == before.getX2() && seg.getY1() == before.getY2(),
                        "segment " << s << " does not start where the one before it ends");
            }
        }
        // The slack grows with the length: a rope of 99 units may be off by 0.01. The added 1
        // keeps some slack for very short ropes.
        REQUIRE(std::fabs(sum - rope.getLength()) <= 1e-4 * (1 + sum),
                "a rope of length " << rope.getLength() << " whose segments add up to " << sum);
        // Added rope by rope and reduced by repeated subtraction, so that the rounding follows the
        // meter's and the sum can be compared with ==. With 140 in the meter, a rope of 170 gives
        // 310, then 160, then 10: two enemies owed.
        expectedInk += rope.getLength();
        while (expectedInk >= 150) {
            expectedInk -= 150;
            ++owed;
        }
        // Enters at age 0, so the next checkFrame expects its first thinning.
        ropes.push_back({&rope, rope.getThickness(), 0});
        ++counts.ropesCommitted;
    }
    REQUIRE(world.inkMeter.ink == expectedInk,
            "ink " << world.inkMeter.ink << ", expected " << expectedInk);
    REQUIRE(world.inkMeter.ink >= 0 && world.inkMeter.ink < 150, "ink " << world.inkMeter.ink);
    ink = world.inkMeter.ink;

    // The enemies owed are appended, each announced once; nothing else in the field moves.
    REQUIRE(played[Pop4] == owed, played[Pop4] << " enemies announced for " << owed << " owed");
    // This also keeps the index of the loop over the old balls within the field.
    REQUIRE(field.size() == balls.size() + owed,
            field.size() << " balls after " << owed << " new enemies joined " << balls.size());
    for (size_t i = 0; i < balls.size(); ++i) {
        const Ball& b = *field[i];
        const BallCopy& c = balls[i];
        REQUIRE(&b == c.ball && b.getX() == c.x && b.getY() == c.y && b.getVx() == c.vx &&
                    b.getVy() == c.vy,
                "ball " << i << " changed between frames");
    }
    for (size_t i = balls.size(); i < field.size(); ++i) {
        const Ball& b = *field[i];
        const auto fresh = freshBall(b, Enemy);
        if (!fresh) {
            return fresh;
        }
        // The spawn speed is set here once and then carried from copy to copy, so drift is
        // measured from birth.
        balls.push_back({&b, Enemy, b.getX(), b.getY(), b.getVx(), b.getVy(), b.getSpeed(),
                         b.getLifetime(), b.getRadius(), b.getSpeed()});
        ++counts.enemiesSpawned;
    }
    // Cleared so that checkFrame counts only what the update plays.
    played.fill(0);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult WorldLedger::checkBall(const Ball& b, const BallCopy& before, float dt) {
    // Comes first, because a NaN would fail one of the later comparisons with a misleading
    // message.
    REQUIRE(finite(b), "a position or velocity that is not finite");
    const double r = b.getRadius();
    REQUIRE(b.getX() - r >= left && b.getX() + r <= right && b.getY() - r >= floorLine &&
                b.getY() + r <= top,
            "a ball outside the walls at (" << b.getX() << ", " << b.getY() << ")");
    const double fromVelocity = std::hypot(b.getVx(), b.getVy());
    REQUIRE(std::fabs(b.getSpeed() - fromVelocity) <= 1e-6 * fromVelocity,
            "speed " << b.getSpeed() << " for a velocity of length " << fromVelocity);
    REQUIRE(b.getKind() == before.kind && b.getRadius() == before.radius,
            "a ball changed its kind or radius");
    REQUIRE(std::fabs(b.getSpeed() - before.speed) <= speedChangePerFrame * before.speed,
            "speed went from " << before.speed << " to " << b.getSpeed() << " in one frame");
    // A frame moves a ball by its velocity, then at most through a rope's line (2r + 0.1); the
    // walls only pull it back.
    const double moved = std::hypot(b.getX() - before.x, b.getY() - before.y);
    // At 30 units a second, 1/60 s and radius 2 the limit is 0.5 + 4 + 0.1 + 0.001 = 4.601 units.
    REQUIRE(moved <= before.speed * dt + 2 * r + 0.1 + 1e-3,
            "a ball jumped " << moved << " units in one frame");
    const float lifetime = lifetimeAfter(before.lifetime, dt);
    REQUIRE(b.getLifetime() == lifetime,
            "lifetime " << b.getLifetime() << " where " << lifetime << " was due");
    // Measured against the speed at spawn, so that tiny changes adding up over many frames show,
    // which the check of a single frame would let by.
    counts.largestSpeedDrift = std::max(
        counts.largestSpeedDrift,
        std::fabs(static_cast<double>(b.getSpeed()) - before.spawnSpeed) / before.spawnSpeed);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult WorldLedger::checkFrame(float dt) {
    const auto& field = world.ballField.balls;
    const bool over = world.gameState == GameOver;
    // Exactly one crash in a frame that ends the game and none in any other.
    REQUIRE(played[Crash1] == (over ? 1 : 0),
            played[Crash1] << " crash sounds in a frame that " << (over ? "ended" : "went on"));
    REQUIRE(played[Pop4] == 0 && played[Draw2] == 0, "a frame spawned an enemy or drew a rope");
    REQUIRE(played[Pop1] <= (over ? 0 : 1), played[Pop1] << " bonuses spawned in one frame");

    // The old balls in their order, less the bonuses that left, then the new bonus if one came.
    // Once an enemy has reached the player the walk stops, and the balls after it stay put.
    const size_t kept = field.size() - played[Pop1];
    // Built aside, because the old copies are still being read during the walk.
    std::vector<BallCopy> next;
    size_t j = 0;
    int removed = 0, removedAlive = 0;
    bool stopped = false;
    for (const BallCopy& c : balls) {
        // Walks both lists in step. With A, B, C before and A, C now, A matches, B does not and
        // counts as gone, then C matches. The bound keeps the new bonus at the end out of the
        // match, even if it sits at the address of a bonus just freed.
        if (j < kept && field[j].get() == c.ball) {
            const Ball& b = *field[j++];
            if (stopped) {
                REQUIRE(b.getX() == c.x && b.getY() == c.y && b.getVx() == c.vx &&
                            b.getVy() == c.vy && b.getLifetime() == c.lifetime,
                        "a ball behind the enemy that ended the game moved");
            } else {
                const ::testing::AssertionResult sound = checkBall(b, c, dt);
                if (!sound) {
                    return ::testing::AssertionFailure()
                           << sound.message() << " (ball " << j - 1 << ", kind " << c.kind << ")";
                }
                REQUIRE(c.kind != Bonus || b.getLifetime() > 0,
                        "an expired bonus stayed, lifetime " << b.getLifetime());
                // Tested after this ball's own move, in list order, so the balls behind it are
                // held to their old numbers from here on.
                if (c.kind == Enemy && touchesPlayer(world.ballField.player, b)) {
                    REQUIRE(over, "an enemy reached the player and the game went on");
                    stopped = true;
                }
            }
            next.push_back({&b, c.kind, b.getX(), b.getY(), b.getVx(), b.getVy(), b.getSpeed(),
                            b.getLifetime(), b.getRadius(), c.spawnSpeed});
            continue;
        }
        // The ball may be destroyed by now, so only its copy is read from here on.
        REQUIRE(!stopped, "a ball behind the enemy that ended the game left");
        REQUIRE(c.kind == Bonus, "a ball of kind " << c.kind << " left the field");
        ++removed;
        // A bonus with 3 s left must have been collected to be gone; one with 0.01 s left would
        // have expired in this frame of 1/60 s anyway.
        removedAlive += lifetimeAfter(c.lifetime, dt) > 0 ? 1 : 0;
    }
    // Falling short of kept means that the field holds a ball no copy explains, or holds them in
    // another order.
    REQUIRE(j == kept, field.size() << " balls where " << j << " were accounted for");
    REQUIRE(over == stopped, "the game ended with no enemy at the player");
    // Every bonus that left with time still to live was collected, and every collection took one.
    REQUIRE(removedAlive <= played[Bonus1] && played[Bonus1] <= removed,
            removed << " bonuses left, " << removedAlive << " before their time, and "
                    << played[Bonus1] << " were collected");
    // A bonus taken in the very frame its time ran out counts as collected, hence the range above:
    // with 3 gone and 2 of them alive, 2 or 3 collections are right.
    counts.bonusesCollected += played[Bonus1];
    counts.bonusesExpired += removed - played[Bonus1];
    REQUIRE(world.points == points + 200 * played[Bonus1],
            "score " << world.points << " after " << played[Bonus1] << " collections from "
                     << points);
    points = world.points;

    // The bonus timer fires once it is at or below 0, and otherwise counts down.
    if (played[Pop1] == 1) {
        // The new bonus is last in the field. freshBall wants it exactly at a spawn point, so it
        // must not have moved in the frame that brought it.
        const Ball& b = *field.back();
        const auto fresh = freshBall(b, Bonus);
        if (!fresh) {
            return fresh;
        }
        REQUIRE(bonusTimer <= 0, "a bonus came with " << bonusTimer << " s still on the timer");
        REQUIRE(world.ballField.bonusTimer >= 2 && world.ballField.bonusTimer < 5,
                "the bonus timer was reloaded with " << world.ballField.bonusTimer);
        next.push_back({&b, Bonus, b.getX(), b.getY(), b.getVx(), b.getVy(), b.getSpeed(),
                        b.getLifetime(), b.getRadius(), b.getSpeed()});
        ++counts.bonusesSpawned;
    } else if (!over) {
        // Stepped in float to match with ==. A timer at 0.01 ends the frame at about -0.0067, and
        // the bonus comes in the next one.
        float due = bonusTimer;
        due -= dt;
        REQUIRE(bonusTimer > 0 && world.ballField.bonusTimer == due,
                "bonus timer " << world.ballField.bonusTimer << " after " << bonusTimer);
    } else {
        // Once an enemy has ended the game, the timer may neither count down nor reload.
        REQUIRE(world.ballField.bonusTimer == bonusTimer, "the bonus timer ran in the last frame");
    }
    bonusTimer = world.ballField.bonusTimer;
    for (const BallCopy& c : next) {
        REQUIRE(c.kind != Enemy || !touchesPlayer(world.ballField.player, *c.ball) || over,
                "an enemy sits on the player and the game goes on");
    }
    balls = std::move(next);
    const long enemies = std::count_if(balls.begin(), balls.end(),
                                       [](const BallCopy& c) { return c.kind == Enemy; });
    // Enemies never leave, so there are the two from the start plus those bought with ink.
    REQUIRE(enemies == 2 + counts.enemiesSpawned,
            enemies << " enemies after " << counts.enemiesSpawned << " were spawned");

    // Ropes thin by a third of a unit a second and leave in the update that takes them to 0.
    const float amount = static_cast<float>(dt * ropeThinningPerSecond);
    std::vector<RopeCopy> nextRopes;
    size_t k = 0;
    // The index k walks the live list while c walks the copies, and moves on only past a rope that
    // had to stay.
    for (const RopeCopy& c : ropes) {
        float thickness = c.thickness;
        thickness -= amount;
        if (thickness <= 0) {
            // This fails only when k is within the list, so the message can read ropes[k].
            REQUIRE(k == world.ropeList.ropes.size() || world.ropeList.ropes[k].get() != c.rope,
                    "a rope stayed at thickness " << world.ropeList.ropes[k]->getThickness());
            ++counts.ropesVanished;
            continue;
        }
        REQUIRE(k < world.ropeList.ropes.size() && world.ropeList.ropes[k].get() == c.rope,
                "a rope of thickness " << thickness << " left the list");
        const Rope& rope = *world.ropeList.ropes[k++];
        REQUIRE(rope.getThickness() == thickness,
                "rope thickness " << rope.getThickness() << " where " << thickness << " was due");
        // At 1/60 s a frame a rope lasts about 270 frames; the extra dt allows one more for
        // rounding in the repeated subtraction.
        REQUIRE((c.frames + 1) * static_cast<double>(dt) <= ropeLife + dt,
                "a rope still there after " << (c.frames + 1) * dt << " s");
        nextRopes.push_back({&rope, thickness, c.frames + 1});
    }
    REQUIRE(k == world.ropeList.ropes.size(), world.ropeList.ropes.size()
                                                  << " ropes where " << k << " are due");
    ropes = std::move(nextRopes);
    // Ink comes only with a committed rope, which checkInput accounts for.
    REQUIRE(world.inkMeter.ink == ink, "the ink changed in a frame");

    counts.ropeBounces += played[Bounce1] + played[Bounce2];
    counts.gameOvers += over ? 1 : 0;
    counts.mostBalls = std::max(counts.mostBalls, balls.size());
    // Taken after the thinning, so a rope that vanished in this frame is not part of the peak.
    counts.mostRopes = std::max(counts.mostRopes, ropes.size());
    ++counts.frames;
    // The next checkInput requires several of these counts to be 0, so leftovers would fail it.
    played.fill(0);
    return ::testing::AssertionSuccess();
}

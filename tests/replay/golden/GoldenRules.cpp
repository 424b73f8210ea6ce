/*
 * Checks a recorded game in two passes: it first verifies that a re-run matches the recording,
 * then runs it again frame by frame and infers which rules acted from what changed between frames.
 * The inferred counts are then held against totals that come from elsewhere, the recorded score
 * and the ink used, so an event missed or counted twice shows up as a mismatch. Each early exit
 * leaves the outcome not ok, with its reason in the line and the rules still at zero.
 */
#include "GoldenRules.h"

#include "play/BallField.h"
#include "play/InkMeter.h"
#include "play/Rope.h"
#include "play/RopeDrag.h"
#include "play/WorldState.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <dirent.h>
#include <set>

// Sums the counts but ORs the ending, so over several replays missing() names only the rules that
// none of them reached.
void RulesReached::add(const RulesReached& other) {
    bonusesCaught += other.bonusesCaught;
    enemiesForInk += other.enemiesForInk;
    ropesThinnedAway += other.ropesThinnedAway;
    ropesCapped += other.ropesCapped;
    gameOver = gameOver || other.gameOver;
}

std::vector<std::string> RulesReached::missing() const {
    std::vector<std::string> names;
    if (bonusesCaught == 0) {
        names.push_back("a bonus caught");
    }
    if (enemiesForInk == 0) {
        names.push_back("an enemy for 150 ink");
    }
    if (ropesThinnedAway == 0) {
        names.push_back("a rope thinned away");
    }
    if (ropesCapped == 0) {
        names.push_back("a rope capped at its longest");
    }
    if (!gameOver) {
        names.push_back("game over");
    }
    return names;
}

std::string RulesReached::summary() const {
    // Four 64-bit counts of up to 20 characters, the fixed words and the ending come to 153
    // characters, so the text fits with its terminator.
    char text[160];
    std::snprintf(text, sizeof text,
                  "bonuses %ld, enemies for ink %ld, ropes thinned away %ld, ropes capped %ld%s",
                  bonusesCaught, enemiesForInk, ropesThinnedAway, ropesCapped,
                  gameOver ? ", game over" : "");
    return text;
}

namespace {

long enemies(const World& world) {
    return std::count_if(world.ballField.balls.begin(), world.ballField.balls.end(),
                         [](const std::unique_ptr<Ball>& b) { return b->getKind() == Enemy; });
}

// Whole enemies owed for this much ink: at 150 each, 449 gives 2 and 450 gives 3.
long fullInks(double ink) {
    return static_cast<long>(std::floor(ink / inkPerEnemy));
}

// The addresses serve as identities to compare across a frame. They must not be dereferenced after
// the step, which may have destroyed the rope.
std::set<const Rope*> committedRopes(const World& world) {
    std::set<const Rope*> ropes;
    for (const auto& rope : world.ropeList.ropes) {
        ropes.insert(rope.get());
    }
    return ropes;
}

// Runs the recording again frame by frame and sees each rule happen: what changed across the
// frame tells which rule acted. A frame applies its events first and steps the world after, so
// a rope committed in a frame is new before any rope thins away in it. `inkUsed` is the re-run's
// ink at its end.
RulesReached observe(const Recording& game, double& inkUsed) {
    RulesReached seen;
    const CheckedReplay checked = checkReplay(encodeReplay(game));
    ReplayRun run(checked);
    run.start();
    // A reference, not a copy: after stepFrame() it shows the new state, so whatever is compared
    // has to be saved before the step.
    const World& world = run.world;
    size_t event = 0;
    while (!run.done() && world.gameState == Playing) {
        bool released = false;
        // Takes the events due before the coming frame: with 5 frames run, one marked 5 is taken
        // and one marked 6 waits. The cursor only moves forward, so each event is looked at once.
        while (event < game.events.size() && game.events[event].beforeFrame <= run.framesRun()) {
            released = released || game.events[event].kind == InputKind::Release;
            ++event;
        }
        const int32_t points = world.points;
        const long enemiesBefore = enemies(world);
        const long inksBefore = fullInks(world.inkMeter.totalInk);
        const std::set<const Rope*> before = committedRopes(world);

        run.stepFrame();

        // Two bonuses caught in one frame count as two. The division drops a remainder, which then
        // surfaces as a score mismatch in checkGolden.
        seen.bonusesCaught += (world.points - points) / bonusPoints;
        const long newEnemies = enemies(world) - enemiesBefore;
        // Ink going from 290 to 310 crosses 300, so exactly one more enemy must appear in that
        // frame. Enemies that arrive without such a crossing are not counted.
        if (newEnemies > 0 && newEnemies == fullInks(world.inkMeter.totalInk) - inksBefore) {
            seen.enemiesForInk += newEnemies;
        }
        const std::set<const Rope*> after = committedRopes(world);
        for (const Rope* rope : before) {
            seen.ropesThinnedAway += after.count(rope) == 0;
        }
        // A rope that reaches its longest is committed by the movement that took it there;
        // one committed by a release may come out a little longer, so frames with a release
        // are left out.
        for (const auto& rope : world.ropeList.ropes) {
            if (before.count(rope.get()) == 0 && !released && rope->getLength() >= longestRope) {
                ++seen.ropesCapped;
            }
        }
    }
    // Both are needed: a game that ends before the recording's last frame leaves the loop with the
    // run not done.
    seen.gameOver = run.done() && world.gameState == GameOver;
    inkUsed = world.inkMeter.totalInk;
    return seen;
}

std::string fileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

GoldenOutcome checkGolden(const std::string& path) {
    GoldenOutcome outcome;
    const std::string name = fileName(path);
    const DecodedReplay replay = readReplayFile(path);
    if (replay.otherBuild) {
        // A change to the world's behaviour raised the rules version: every golden is a game
        // of the old rules now.
        outcome.line = replay.problem + "; record the golden replays again: make golden-replays";
        return outcome;
    }
    if (!replay.ok) {
        outcome.line = replay.problem;
        return outcome;
    }
    const Recording& game = replay.recording;
    // Comes before observe(), whose counts say something about the recorded game only if the
    // re-run matches it.
    const VerifyOutcome verified = verifyRecording(game);
    if (!verified.matches) {
        outcome.line = name + ": frame " + std::to_string(verified.frame) + ": " + verified.what;
        return outcome;
    }
    double inkUsed = 0;
    outcome.rules = observe(game, inkUsed);
    const RulesReached& rules = outcome.rules;
    if (rules.bonusesCaught * bonusPoints != game.points) {
        outcome.line = name + ": " + std::to_string(rules.bonusesCaught) +
                       " bonuses seen caught, the recorded score is " + std::to_string(game.points);
    } else if (rules.enemiesForInk != fullInks(inkUsed)) {
        outcome.line = name + ": " + std::to_string(rules.enemiesForInk) +
                       " enemies seen coming with the ink, " + std::to_string(fullInks(inkUsed)) +
                       " owed for " + std::to_string(inkUsed) + " ink";
    } else if (!rules.gameOver) {
        outcome.line = name + ": the re-run did not end with the crash";
    } else {
        outcome.ok = true;
        outcome.line = name + ": score " + std::to_string(game.points) + ": ok: " + rules.summary();
    }
    return outcome;
}

// A folder that cannot be opened gives an empty list, just like one without replays.
std::vector<std::string> goldenFiles(const std::string& folder) {
    std::vector<std::string> files;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return files;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".zrp") == 0) {
            files.push_back(folder + "/" + name);
        }
    }
    closedir(dir);
    // readdir promises no order, so sorting keeps the list the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// The golden replays' checker (tests/replay/golden/): it counts the rules a re-run reaches, and
// a golden that no longer re-runs, or a set of goldens that misses a rule, fails.
#include "replay/golden/GoldenRules.h"
#include "ReplayGames.h"

#include "files/Files.h"
#include "replay/ReplayFile.h"
#include "support/FreshFolder.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::string written(const Recording& game, const std::string& name) {
    const std::string path = freshFolder("golden-rules") + "/" + name;
    EXPECT_EQ(writeFileWhole(path, encodeReplay(game)), "");
    return path;
}

TEST(GoldenRules, EachRuleNotReachedIsNamed) {
    RulesReached all;
    all.bonusesCaught = 1;
    all.enemiesForInk = 1;
    all.ropesThinnedAway = 1;
    all.ropesCapped = 1;
    all.gameOver = true;
    EXPECT_TRUE(all.missing().empty());
    struct Case {
        void (*clear)(RulesReached&);
        const char* name;
    };
    const Case cases[] = {
        {[](RulesReached& r) { r.bonusesCaught = 0; }, "a bonus caught"},
        {[](RulesReached& r) { r.enemiesForInk = 0; }, "an enemy for 150 ink"},
        {[](RulesReached& r) { r.ropesThinnedAway = 0; }, "a rope thinned away"},
        {[](RulesReached& r) { r.ropesCapped = 0; }, "a rope capped at its longest"},
        {[](RulesReached& r) { r.gameOver = false; }, "game over"},
    };
    for (const Case& c : cases) {
        RulesReached one = all;
        c.clear(one);
        EXPECT_EQ(one.missing(), std::vector<std::string>{c.name});
    }
}

// A hand that never lays a rope reaches only the end of the game; one that defends lays rings that
// thin away and bring enemies with their ink.
TEST(GoldenRules, CountsWhatTheReRunReaches) {
    const std::optional<Recording> idle = playScriptedGame(31, 5, 0);
    ASSERT_TRUE(idle);
    const GoldenOutcome resting = checkGolden(written(*idle, "idle.zrp"));
    ASSERT_TRUE(resting.ok) << resting.line;
    EXPECT_EQ(resting.rules.enemiesForInk, 0);
    EXPECT_EQ(resting.rules.ropesThinnedAway, 0);
    EXPECT_EQ(resting.rules.ropesCapped, 0);
    EXPECT_TRUE(resting.rules.gameOver);
    EXPECT_EQ(resting.rules.bonusesCaught * 200, idle->points);

    const std::optional<Recording> busy = playScriptedGame(2024, 11, 40);
    ASSERT_TRUE(busy);
    const GoldenOutcome defended = checkGolden(written(*busy, "busy.zrp"));
    ASSERT_TRUE(defended.ok) << defended.line;
    EXPECT_GT(defended.rules.enemiesForInk, 0);
    EXPECT_GT(defended.rules.ropesThinnedAway, 0);
    EXPECT_TRUE(defended.rules.gameOver);
    EXPECT_NE(defended.line.find(": ok: "), std::string::npos) << defended.line;
}

TEST(GoldenRules, AGoldenThatNoLongerReRunsIsNamedWithItsFrame) {
    const std::optional<Recording> played = playScriptedGame(2024, 11, 40);
    ASSERT_TRUE(played);
    Recording changed = *played;
    changed.stepsMs[129] = static_cast<uint8_t>(changed.stepsMs[129] % 113 + 7);
    const GoldenOutcome outcome = checkGolden(written(changed, "changed.zrp"));
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.line, "changed.zrp: frame 180: state differs");
}

} // namespace

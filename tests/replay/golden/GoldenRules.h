#pragma once
#include <string>
#include <vector>

// What a golden replay's re-run reached, rule by rule, counted between frames.
struct RulesReached {
    long bonusesCaught = 0;    // the score rose by a bonus's points
    long enemiesForInk = 0;    // enemies that came with a full 150 of ink
    long ropesThinnedAway = 0; // committed ropes that thinned to nothing and went
    long ropesCapped = 0;      // ropes committed by reaching the longest length while laid
    bool gameOver = false;     // the re-run ended as the recording did, with the crash

    void add(const RulesReached& other);
    // The rules not reached, by name; empty when every one was.
    std::vector<std::string> missing() const;
    // "bonuses 2, enemies for ink 3, ropes thinned away 12, ropes capped 1, game over".
    std::string summary() const;
};

struct GoldenOutcome {
    bool ok = false;    // read, re-run to the recorded bits, and its counts add up
    std::string line;   // "NAME: score N: ok" or what went wrong
    RulesReached rules; // what the re-run reached, when it could run
};

// Reads one golden replay, re-runs it to its recorded state checks and final state, and
// counts the rules its re-run reached. The counts are checked against the recording's own
// outcome: the bonuses make up the final score and the enemies match the ink used.
GoldenOutcome checkGolden(const std::string& path);

// The golden replays in a folder (*.zrp), by name.
std::vector<std::string> goldenFiles(const std::string& folder);

// Re-runs the golden replays kept in the repository, the same on every build of the world:
// each must reach its recorded state checks, final state and score, and together they must
// reach every rule of play. One line a game, then one for all of them.
//
// Usage: verify_goldens FOLDER
// Exit status 0 when every game re-runs and every rule is reached, 1 otherwise.
#include "GoldenRules.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: verify_goldens FOLDER\n");
        return 1;
    }
    const std::vector<std::string> files = goldenFiles(argv[1]);
    if (files.empty()) {
        std::fprintf(stderr, "verify_goldens: no golden replay (*.zrp) in %s\n", argv[1]);
        return 1;
    }
    bool ok = true;
    RulesReached all;
    for (const std::string& file : files) {
        const GoldenOutcome outcome = checkGolden(file);
        std::printf("%s\n", outcome.line.c_str());
        ok = ok && outcome.ok;
        all.add(outcome.rules);
    }
    const std::vector<std::string> missing = all.missing();
    for (const std::string& rule : missing) {
        std::printf("no golden replay reaches %s\n", rule.c_str());
    }
    std::printf("%zu golden replays: %s; %s\n", files.size(),
                ok ? "every one re-runs" : "NOT every one re-runs", all.summary().c_str());
    return ok && missing.empty() ? 0 : 1;
}

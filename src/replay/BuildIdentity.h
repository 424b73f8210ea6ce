#pragma once
#include <cstdint>
#include <string>

// What a replay says about the build that made it, and what this build says about itself
// (`zorvane --version`). The rules version and the arithmetic's fingerprint decide whether a
// build re-runs a replay; the game version and the build id are information.
struct BuildIdentity {
    std::string version;     // the game's version, e.g. "1.0.0"
    uint32_t rules = 0;      // the rules version (play/RulesVersion.h); 0 in replays of format 1
    uint64_t arithmetic = 0; // the arithmetic's fingerprint (play/Arithmetic.h); 0 in format 1
    std::string buildId;     // the executable's GNU build id in hex; "none" when it has none
};

// This executable: ZORVANE_VERSION, rulesVersion, arithmeticFingerprint() and the build-id note
// of the main program.
const BuildIdentity& currentBuild();

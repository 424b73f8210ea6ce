/*
 * Reads recorded games named on the command line and re-runs, exports or hands them over for
 * showing. All three commands start in loadGames, which turns a rank, "all" or a file path into
 * decoded games. Failures travel as text at two levels, one for the input as a whole and one for
 * each game, and an empty string means no failure. Each command looks at the whole input's problem
 * first, then at the game's own, before it uses a recording. The text is printed only in the
 * commands, which also choose the exit status.
 */
#include "app/ReplayCommands.h"

#include "replay/Playback.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayRun.h"
#include "scores/ScoreTable.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One game named on the command line, read and decoded, or why it could not be.
struct NamedGame {
    std::string name; // "rank N" or the file's path
    Recording recording;
    std::string problem;
    bool otherBuild = false; // sound, but this build does not re-run it (problem says why)
};

// When problem is set, games is empty. A single game that fails to decode stays in games with its
// own problem, so the others can still be used.
struct LoadedGames {
    std::vector<NamedGame> games;
    std::string problem; // one line when the input as a whole could not be read
};

NamedGame decoded(std::string name, const std::vector<uint8_t>& bytes) {
    NamedGame game;
    game.name = std::move(name);
    DecodedReplay replay = decodeReplay(bytes.data(), bytes.size());
    game.recording = std::move(replay.recording);
    game.otherBuild = replay.otherBuild;
    if (!replay.ok) {
        // Uses game.name because name has already been moved from. The "name: " prefix matters to
        // verifyGames, which cuts it off again.
        game.problem = game.name + ": " + replay.problem;
    }
    return game;
}

// A rank as `--scores` prints it: a whole number from 1.
int rankOf(const std::string& text) {
    // Nine digits at most keep atoi within int: "999999999" fits, while a ten-digit number might
    // not. Anything else gives 0, which loadGames takes as "not a rank", so "0" or "12a" is read
    // as a file name.
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    return std::atoi(text.c_str());
}

// RANK, "all" (every game the table keeps a replay of) or a file.
LoadedGames loadGames(const std::string& which) {
    LoadedGames loaded;
    const int rank = rankOf(which);
    if (rank == 0 && which != "all") {
        NamedGame game;
        DecodedReplay replay = readReplayFile(which);
        game.name = which;
        game.recording = std::move(replay.recording);
        game.otherBuild = replay.otherBuild;
        if (!replay.ok) {
            game.problem = replay.problem;
        }
        loaded.games.push_back(std::move(game));
        return loaded;
    }
    const std::string path = scoreTablePathFromEnvironment();
    const KeptReplays kept = keptReplays(path, rank);
    if (!kept.problem.empty()) {
        loaded.problem = kept.problem;
        return loaded;
    }
    // Only a single rank must find something. With "all" an empty table passes through as an empty
    // list, which verifyGames reports with status 0.
    if (rank != 0 && kept.games.empty()) {
        loaded.problem = "no replay kept for rank " + which + " in " + path;
        return loaded;
    }
    for (const RankedReplay& game : kept.games) {
        loaded.games.push_back(decoded("rank " + std::to_string(game.rank), game.game.replay));
    }
    return loaded;
}

} // namespace

int verifyGames(const std::string& which, std::FILE* out) {
    const LoadedGames loaded = loadGames(which);
    if (!loaded.problem.empty()) {
        std::fprintf(stderr, "zorvane: %s\n", loaded.problem.c_str());
        return 2;
    }
    if (loaded.games.empty()) {
        std::fprintf(out, "No replays kept yet.\n");
    }
    int status = 0;
    for (const NamedGame& game : loaded.games) {
        // A kept game of another build is listed as such: the table is not at fault, and
        // another build re-runs it.
        if (game.otherBuild && which == "all") {
            // The line already starts with the name, so the prefix decoded() added is dropped: for
            // "rank 3" that is 6 + 2 = 8 characters.
            std::fprintf(out, "%s: score %d: made by another build, not re-run: %s\n",
                         game.name.c_str(), game.recording.finalScore,
                         game.problem.substr(game.name.size() + 2).c_str());
            continue;
        }
        if (!game.problem.empty()) {
            // Flushed first so that the error appears after the lines already printed for earlier
            // games.
            std::fflush(out);
            std::fprintf(stderr, "zorvane: %s\n", game.problem.c_str());
            status = 2;
            continue;
        }
        const VerifyOutcome outcome = verifyRecording(game.recording);
        if (outcome.matches) {
            std::fprintf(out, "%s: score %d: ok\n", game.name.c_str(), game.recording.finalScore);
        } else {
            std::fprintf(out, "%s: score %d: frame %u differs: %s\n", game.name.c_str(),
                         game.recording.finalScore, outcome.frame, outcome.what.c_str());
            // Keeps the gravest result: a difference after an unreadable game leaves 2, and an
            // unreadable game after a difference raises 1 to 2.
            status = std::max(status, 1);
        }
    }
    std::fflush(out);
    return status;
}

int exportGame(const std::string& which, const std::string& path) {
    const LoadedGames loaded = loadGames(which);
    if (!loaded.problem.empty()) {
        std::fprintf(stderr, "zorvane: %s\n", loaded.problem.c_str());
        return 2;
    }
    // Also guards games[0] below, since "all" on an empty table gives no games.
    if (loaded.games.size() != 1) {
        std::fprintf(stderr, "zorvane: --export takes one game, not %s\n", which.c_str());
        return 2;
    }
    if (!loaded.games[0].problem.empty()) {
        std::fprintf(stderr, "zorvane: %s\n", loaded.games[0].problem.c_str());
        return 2;
    }
    const std::string problem = writeFileWhole(path, encodeReplay(loaded.games[0].recording));
    if (!problem.empty()) {
        std::fprintf(stderr, "zorvane: %s\n", problem.c_str());
        return 1;
    }
    return 0;
}

std::optional<int> loadGameToWatch(const std::string& which) {
    LoadedGames loaded = loadGames(which);
    // Each check runs only while no problem is set, so games[0] is reached only when exactly one
    // game was loaded.
    if (loaded.problem.empty() && loaded.games.size() != 1) {
        loaded.problem = "--replay shows one game, not " + which;
    }
    if (loaded.problem.empty()) {
        loaded.problem = loaded.games[0].problem;
    }
    if (!loaded.problem.empty()) {
        std::fprintf(stderr, "zorvane: %s\n", loaded.problem.c_str());
        return 2;
    }
    playback.load(std::move(loaded.games[0].recording));
    return std::nullopt;
}

#include "app/KeptGameCommands.h"

#include "files/Files.h"
#include "replay/Playback.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayRun.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace {

// One game named on the command line, read and decoded, or why it could not be.
struct NamedGame {
    std::string name; // "rank N" or the file's path
    CheckedReplay replay;
    std::string problem;
    bool otherBuild = false; // sound, but this build does not re-run it (problem says why)
};

struct LoadedGames {
    std::vector<NamedGame> games;
    std::string problem; // one line when the input as a whole could not be read
};

NamedGame decoded(std::string name, const std::vector<uint8_t>& bytes) {
    NamedGame game;
    game.name = std::move(name);
    game.replay = checkReplay(bytes);
    game.otherBuild = game.replay.otherBuild;
    if (!game.replay.ok) {
        game.problem = game.name + ": " + game.replay.problem;
    }
    return game;
}

// A word of digits names a rank, as `--scores` prints them; a file whose name is a number is
// given as ./1. Ranks beyond an int saturate: no history holds that many games.
constexpr long long largestRank = INT32_MAX;
std::optional<long long> rankOf(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    long long rank = 0;
    for (const char digit : text) {
        rank = std::min(rank * 10 + (digit - '0'), largestRank + 1);
    }
    return rank;
}

// The line for a rank that names no kept game.
std::string noGameOfRank(const std::string& which) {
    return "no kept game of rank " + which + " (a file whose name is a number is given as ./" +
           which + ")";
}

// RANK, "all" (every game the table keeps a replay of) or a file.
LoadedGames loadGames(const std::string& which) {
    LoadedGames loaded;
    const std::optional<long long> rank = rankOf(which);
    if (!rank && which != "all") {
        NamedGame game;
        game.replay = readCheckedReplayFile(which);
        game.name = which;
        game.otherBuild = game.replay.otherBuild;
        if (!game.replay.ok) {
            game.problem = game.replay.problem;
        }
        loaded.games.push_back(std::move(game));
        return loaded;
    }
    if (rank && (*rank == 0 || *rank > largestRank)) {
        loaded.problem = noGameOfRank(which);
        return loaded;
    }
    const int asked = rank ? static_cast<int>(*rank) : 0;
    const std::string path = historyPathFromEnvironment();
    const KeptReplays kept = keptReplays(path, asked);
    if (!kept.problem.empty()) {
        loaded.problem = kept.problem;
        return loaded;
    }
    if (asked != 0 && kept.games.empty()) {
        // A rank beyond the games kept, or a game kept without its replay.
        const BestGames best = bestGames(path, asked);
        if (!best.problem.empty()) {
            loaded.problem = best.problem;
        } else if (best.games.size() < static_cast<size_t>(asked)) {
            loaded.problem = noGameOfRank(which);
        } else {
            loaded.problem = "the game of rank " + which + " is kept without its replay in " + path;
        }
        return loaded;
    }
    for (const RankedReplay& game : kept.games) {
        loaded.games.push_back(decoded("rank " + std::to_string(game.rank), game.game.replay));
    }
    return loaded;
}

// Why an option that works on one game has none to work on: the input could not be read, it
// names no game or several (`refusal`), or its one game could not be read. Empty when it has one.
std::string oneGameProblem(const LoadedGames& loaded, const std::string& refusal) {
    if (!loaded.problem.empty()) {
        return loaded.problem;
    }
    return loaded.games.size() == 1 ? loaded.games[0].problem : refusal;
}

// The status of a command whose input could not be read.
constexpr int unreadableStatus = 2;

// Says on standard error why a command failed, and returns its status.
int failed(const std::string& problem, int status) {
    std::fprintf(stderr, "zorvane: %s\n", problem.c_str());
    return status;
}

// What --scores says of each listed game's kept replay: "checked" when it re-runs here to the
// state its game ended in, "other build" when another build's rules or arithmetic must re-run
// it, "differs" or "damaged" when it does not re-run or cannot be read. Empty for a game whose
// replay is not kept.
std::vector<std::string> replayMarks(const std::string& path, size_t listed, std::string& problem) {
    std::vector<std::string> marks(listed);
    const KeptReplays kept = keptReplays(path, 0);
    problem = kept.problem;
    for (const RankedReplay& ranked : kept.games) {
        const size_t at = static_cast<size_t>(ranked.rank - 1);
        if (at >= listed) {
            continue;
        }
        const std::vector<uint8_t>& bytes = ranked.game.replay;
        const CheckedReplay replay = checkReplay(bytes);
        if (replay.otherBuild) {
            marks[at] = "other build";
        } else if (!replay.ok) {
            marks[at] = "damaged";
        } else {
            marks[at] = verifyReplay(replay).matches ? "checked" : "differs";
        }
    }
    return marks;
}

} // namespace

int listBestGames(std::FILE* out) {
    const std::string path = historyPathFromEnvironment();
    const BestGames best = bestGames(path, bestListed);
    // The replays are read after the list: one that cannot be read is said too, in one line.
    std::string replaysProblem;
    const std::vector<std::string> marks =
        best.problem.empty() ? replayMarks(path, best.games.size(), replaysProblem)
                             : std::vector<std::string>();
    const std::string& problem = best.problem.empty() ? replaysProblem : best.problem;
    if (!problem.empty()) {
        std::fprintf(stderr, "zorvane: %s\n", problem.c_str());
    }
    std::fputs(formatBestGames(best.games, marks).c_str(), out);
    return problem.empty() ? 0 : 1;
}

std::string formatBestGames(const std::vector<FinishedGame>& games,
                            const std::vector<std::string>& replayMarks) {
    if (games.empty()) {
        return "No games kept yet.\n";
    }
    char heading[96];
    std::snprintf(heading, sizeof heading, "%4s %7s  %-19s %8s %7s  %s\n", "Rank", "Score",
                  "Ended (UTC)", "Seconds", "Ink", "Replay");
    std::string text = heading;
    int rank = 1;
    for (const FinishedGame& game : games) {
        char date[32] = "?";
        const std::time_t when = static_cast<std::time_t>(game.endedAt);
        std::tm utc{};
        if (gmtime_r(&when, &utc) != nullptr) {
            std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &utc);
        }
        const size_t at = static_cast<size_t>(rank - 1);
        std::string mark = game.hasReplay ? "yes" : "";
        if (at < replayMarks.size() && !replayMarks[at].empty()) {
            mark = replayMarks[at];
        }
        char line[160];
        std::snprintf(line, sizeof line, "%4d %7d  %-19s %8.1f %7.0f%s%.40s\n", rank, game.points,
                      date, game.seconds, game.ink, mark.empty() ? "" : "  ", mark.c_str());
        text += line;
        ++rank;
    }
    return text;
}

int verifyGames(const std::string& which, std::FILE* out) {
    const LoadedGames loaded = loadGames(which);
    if (!loaded.problem.empty()) {
        return failed(loaded.problem, unreadableStatus);
    }
    if (loaded.games.empty()) {
        std::fprintf(out, "No replays kept yet.\n");
    }
    int status = 0;
    for (const NamedGame& game : loaded.games) {
        // A kept game of another build is listed as such: the table is not at fault, and
        // another build re-runs it.
        if (game.otherBuild && which == "all") {
            std::fprintf(out, "%s: score %d: made by another build, not re-run: %s\n",
                         game.name.c_str(), game.replay.points,
                         game.problem.substr(game.name.size() + 2).c_str());
            continue;
        }
        if (!game.problem.empty()) {
            std::fflush(out);
            status = failed(game.problem, unreadableStatus);
            continue;
        }
        const VerifyOutcome outcome = verifyReplay(game.replay);
        if (outcome.matches) {
            std::fprintf(out, "%s: score %d: ok\n", game.name.c_str(), game.replay.points);
        } else {
            std::fprintf(out, "%s: score %d: frame %u differs: %s\n", game.name.c_str(),
                         game.replay.points, outcome.frame, outcome.what.c_str());
            status = std::max(status, 1);
        }
    }
    std::fflush(out);
    return status;
}

int exportGame(const std::string& which, const std::string& path) {
    const LoadedGames loaded = loadGames(which);
    const std::string unread = oneGameProblem(loaded, "--export takes one game, not " + which);
    if (!unread.empty()) {
        return failed(unread, unreadableStatus);
    }
    // The replay as it is kept, byte for byte.
    const std::string problem = writeFileWhole(path, loaded.games[0].replay.bytes);
    return problem.empty() ? 0 : failed(problem, 1);
}

std::optional<int> loadGameToWatch(const std::string& which) {
    LoadedGames loaded = loadGames(which);
    const std::string unread = oneGameProblem(loaded, "--replay shows one game, not " + which);
    if (!unread.empty()) {
        return failed(unread, unreadableStatus);
    }
    playback.load(std::move(loaded.games[0].replay));
    return std::nullopt;
}

#include "app/ReplayCommands.h"

#include "replay/Playback.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayRun.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One game named on the command line, read and decoded.
struct NamedGame {
    std::string name; // "rank N" or the file's path
    Recording recording;
};

struct LoadedGames {
    std::vector<NamedGame> games;
    std::string problem; // one line when an input could not be read
};

LoadedGames loadFromFile(const std::string& path) {
    LoadedGames loaded;
    DecodedReplay decoded = readReplayFile(path);
    if (!decoded.ok) {
        loaded.problem = decoded.problem;
        return loaded;
    }
    loaded.games.push_back({path, std::move(decoded.recording)});
    return loaded;
}

// RANK, "all" or a file.
LoadedGames loadGames(const std::string& which) {
    return loadFromFile(which);
}

int verifyGames(const std::string& which) {
    const LoadedGames loaded = loadGames(which);
    if (!loaded.problem.empty()) {
        std::fprintf(stderr, "zorvane: %s\n", loaded.problem.c_str());
        return 2;
    }
    int status = 0;
    for (const NamedGame& game : loaded.games) {
        const VerifyOutcome outcome = verifyRecording(game.recording);
        if (outcome.matches) {
            std::printf("%s: score %d: ok\n", game.name.c_str(), game.recording.finalScore);
        } else {
            std::printf("%s: score %d: frame %u differs: %s\n", game.name.c_str(),
                        game.recording.finalScore, outcome.frame, outcome.what.c_str());
            status = 1;
        }
    }
    std::fflush(stdout);
    return status;
}

int exportGame(const std::string& which, const std::string& path) {
    const LoadedGames loaded = loadGames(which);
    if (!loaded.problem.empty()) {
        std::fprintf(stderr, "zorvane: %s\n", loaded.problem.c_str());
        return 2;
    }
    if (loaded.games.size() != 1) {
        std::fprintf(stderr, "zorvane: --export takes one game, not %s\n", which.c_str());
        return 2;
    }
    const std::string problem = writeFileWhole(path, encodeReplay(loaded.games[0].recording));
    if (!problem.empty()) {
        std::fprintf(stderr, "zorvane: %s\n", problem.c_str());
        return 1;
    }
    return 0;
}

} // namespace

std::optional<int> answerReplayOption(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--verify") == 0) {
            return verifyGames(i + 1 < argc ? argv[i + 1] : "all");
        }
        if (std::strcmp(argv[i], "--export") == 0) {
            if (i + 2 >= argc) {
                std::fprintf(stderr, "zorvane: --export needs RANK and FILE\n");
                return 2;
            }
            return exportGame(argv[i + 1], argv[i + 2]);
        }
    }
    return std::nullopt;
}

std::optional<int> takeReplayOption(int& argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--replay") != 0) {
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "zorvane: --replay needs RANK or FILE\n");
            return 2;
        }
        LoadedGames loaded = loadGames(argv[i + 1]);
        if (loaded.problem.empty() && loaded.games.size() != 1) {
            loaded.problem = std::string("--replay shows one game, not ") + argv[i + 1];
        }
        if (!loaded.problem.empty()) {
            std::fprintf(stderr, "zorvane: %s\n", loaded.problem.c_str());
            return 2;
        }
        playback.load(std::move(loaded.games[0].recording));
        for (int j = i; j + 2 <= argc; ++j) {
            argv[j] = argv[j + 2];
        }
        argc -= 2;
        return std::nullopt;
    }
    return std::nullopt;
}

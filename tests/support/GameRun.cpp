/*
 * Runs the game through one shell command, waits for it and reads back the files that took its
 * output.
 */
#include "support/GameRun.h"

#include "support/TgaFiles.h"

#include <cstdlib>

GameRun runGame(const std::string& folder, const std::string& environment, int seconds,
                const std::string& binary) {
    // A game that outlives the first signal is killed 10 seconds later, at 70 seconds by default.
    // Neither path may contain a single quote.
    const std::string command = "cd '" + folder + "' && " + environment +
                                " SDL_AUDIODRIVER=dummy timeout -k 10 " + std::to_string(seconds) +
                                " '" + binary + "' >stdout.txt 2>stderr.txt </dev/null";
    GameRun run;
    run.status = std::system(command.c_str());
    run.out = readWholeFile(folder + "/stdout.txt");
    run.err = readWholeFile(folder + "/stderr.txt");
    return run;
}

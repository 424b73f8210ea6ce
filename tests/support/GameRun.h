#pragma once
#include <string>

// The real game binary run to its end, as a player would start it, with what it said.
struct GameRun {
    int status = -1; // as std::system gives it: WIFEXITED, WEXITSTATUS
    std::string out, err;
};

// Runs `binary` (the built game unless told) from `folder`, under the test's X display, with the
// shell's environment assignments `environment` before it and no sound device. Its outputs go
// to stdout.txt and stderr.txt in `folder`. A game still running after `seconds` is stopped: a
// hang shows as the timeout's status 124.
GameRun runGame(const std::string& folder, const std::string& environment = "", int seconds = 60,
                const std::string& binary = ZORVANE_GAME_DIR "/zorvane");

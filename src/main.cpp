// zorvane: the game's executable. Everything lives in the zorvane_core library.
#include "app/CommandLine.h"
#include "app/Program.h"
#include "app/ReplayCommands.h"
#include "text/Font.h"

#include <cstdio>
#include <exception>
#include <optional>

// Start-up can fail on the display, which runGame reports itself, or on the font: say which step
// and which file on one line, and end with status 1 rather than an abort.
int main(int argc, char** argv) {
    // --help, --version and --scores are answered before GLUT sees the command line: no window
    // needed.
    if (const std::optional<int> status = answerInfoOption(argc, argv, stdout)) {
        return *status;
    }
    // --verify and --export need no window either; --replay loads its game before the window.
    if (const std::optional<int> status = answerReplayOption(argc, argv)) {
        return *status;
    }
    if (const std::optional<int> status = takeReplayOption(argc, argv)) {
        return *status;
    }
    try {
        return runGame(argc, argv);
    } catch (const FontError& error) {
        std::fprintf(stderr, "zorvane: %s: %s\n", error.what(), error.path.c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zorvane: %s\n", error.what());
    }
    return 1;
}

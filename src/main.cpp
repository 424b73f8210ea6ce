// zorvane: the game's executable. Everything lives in the zorvane_core library.
#include "app/Program.h"
#include "app/ScoreKeeper.h"
#include "text/Font.h"

#include <cstdio>
#include <cstring>
#include <exception>

// Start-up can fail only on the font. Say which step and which file on one line, and end with
// status 1 rather than an abort.
int main(int argc, char** argv) {
    // The table of past games, without opening a window.
    if (argc > 1 && std::strcmp(argv[1], "--scores") == 0) {
        return printBestScores();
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

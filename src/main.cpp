// zorvane: the game's executable. Everything lives in the zorvane_core library.
#include "app/Activity.h"
#include "app/CommandLine.h"
#include "app/Program.h"

#include <cstdio>
#include <exception>
#include <new>
#include <optional>

// Start-up can fail on the display, which runGame reports itself, on the font, or on memory at
// any step: say what failed on one line, and end with status 1 rather than an abort.
int main(int argc, char** argv) {
    try {
        // --help, --version and --scores are answered before GLUT sees the command line: no
        // window needed.
        if (const std::optional<int> status = answerInfoOption(argc, argv, stdout)) {
            return *status;
        }
        return runGame(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "zorvane: out of memory while %s\n", currentActivity());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zorvane: %s\n", error.what());
    }
    return 1;
}

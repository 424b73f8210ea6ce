// zorvane: the game's executable. Everything lives in the zorvane_core library.
#include "app/Activity.h"
#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/Program.h"

#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <string>

// Start-up can fail on the display, which runGame reports itself, on the data folder, on the
// font, or on memory at any step: say what failed on one line, and end there with status 1
// rather than an abort.
int main(int argc, char** argv) {
    try {
        // The game's own options are answered, and a command line it does not understand
        // refused, before GLUT sees the command line: no window needed.
        if (const std::optional<int> status = answerCommandLine(argc, argv, stdout, stderr)) {
            return *status;
        }
        {
            const Activity looking("looking for the game's data");
            const std::string noData = enterDataFolder(dataFolderCandidates());
            if (!noData.empty()) {
                std::fprintf(stderr, "zorvane: %s\n", noData.c_str());
                return 1;
            }
        }
        return runGame(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "zorvane: out of memory while %s\n", currentActivity());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zorvane: %s\n", error.what());
    }
    endAfterFailure();
}

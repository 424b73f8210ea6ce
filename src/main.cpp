// zorvane: the game's executable. Everything lives in the zorvane_core library.
#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/Program.h"
#include "text/Font.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

// Start-up can fail on the display, which runGame reports itself, on the data folder or on the
// font: say which step and which file on one line, and end with status 1 rather than an abort.
int main(int argc, char** argv) {
    // The game's own options are answered, and a command line it does not understand refused,
    // before GLUT sees the command line: no window needed.
    if (const std::optional<int> status = answerCommandLine(argc, argv, stdout, stderr)) {
        return *status;
    }
    const std::string noData = enterDataFolder(dataFolderCandidates());
    if (!noData.empty()) {
        std::fprintf(stderr, "zorvane: %s\n", noData.c_str());
        return 1;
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

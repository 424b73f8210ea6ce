#include "app/CommandLine.h"

#include "app/ScoreKeeper.h"

#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// The folder the game runs in, where it reads its data from.
std::string workingFolder() {
    std::string folder(4096, '\0');
    if (getcwd(folder.data(), folder.size()) == nullptr) {
        return "unknown";
    }
    folder.resize(std::strlen(folder.c_str()));
    return folder;
}

void printHelp(std::FILE* out) {
    std::fprintf(
        out,
        "Usage: zorvane [GLUT options]\n"
        "       zorvane --help | --version | --scores\n"
        "       zorvane --replay RANK|FILE | --export RANK FILE\n"
        "       zorvane --verify [RANK|FILE|all]\n"
        "\n"
        "Zorvane is an arcade game. Your ball sits in the middle of the field while enemy\n"
        "and bonus balls bounce off the walls and off the ropes you draw by dragging with\n"
        "the left mouse button. An enemy that reaches your ball ends the game; a bonus\n"
        "scores 200 points. Every 150 units of rope bring one more enemy.\n"
        "\n"
        "  --help     show this help and exit\n"
        "  --version  show the version and exit\n"
        "  --scores   show the ten best past games and exit\n"
        "  --replay RANK|FILE\n"
        "             watch a kept game (RANK as --scores numbers it) or a replay file\n"
        "  --verify [RANK|FILE|all]\n"
        "             re-run kept games with no window and check each one's score\n"
        "  --export RANK FILE\n"
        "             write a kept game's replay to FILE, to share it\n"
        "\n"
        "Any other argument goes to GLUT (for example -display NAME). The game needs an X\n"
        "display. It reads its pictures, font and sounds from images/, fonts/ and audio/\n"
        "in the folder it runs in, here %s.\n",
        workingFolder().c_str());
}

} // namespace

std::optional<int> answerInfoOption(int argc, char** argv, std::FILE* out) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            printHelp(out);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fprintf(out, "zorvane %s\n", ZORVANE_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--scores") == 0) {
            return printBestScores();
        }
    }
    return std::nullopt;
}

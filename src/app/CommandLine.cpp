/*
 * Turns the command line into actions through two tables: the game's own options, each row
 * carrying the function that answers it, and the options handed on to GLUT. answerCommandLine
 * sorts the words of argv into the two kinds, and runs the chosen rows only once the whole line
 * has been accepted. An answer is an exit status, or nothing to let the game start. The help is
 * built from the same tables, so a new row shows up there by itself.
 */
#include "app/CommandLine.h"

#include "app/Activity.h"
#include "app/DataFolder.h"
#include "app/GameWindow.h"
#include "app/KeptGameCommands.h"
#include "play/Arithmetic.h"
#include "play/BallField.h"
#include "play/InkMeter.h"
#include "replay/BuildIdentity.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The help text's width: every line stays within it.
constexpr size_t helpWidth = 79;

void printHelp(std::FILE* out);

using Values = std::vector<const char*>;

std::optional<int> answerHelp(const Values&, std::FILE* out) {
    printHelp(out);
    return 0;
}

std::optional<int> answerVersion(const Values&, std::FILE* out) {
    // What identifies this build: a replay re-runs wherever the rules and arithmetic match.
    const BuildIdentity& build = currentBuild();
    std::fprintf(out, "zorvane %s\nrules %u\narithmetic %s\nbuild %s\n", build.version.c_str(),
                 build.rules, fingerprintText(build.arithmetic).c_str(), build.buildId.c_str());
    return 0;
}

std::optional<int> answerScores(const Values&, std::FILE* out) {
    return listBestGames(out);
}

// Leaves a flag for the window code and returns nothing, so options after it still run: with
// --scores behind it the list is printed and the program ends.
std::optional<int> answerFullscreen(const Values&, std::FILE*) {
    gameWindow.fullscreenAsked = true;
    return std::nullopt;
}

// values[0] needs no check here: the table gives --replay one value that may not be left out, and
// answerCommandLine refuses a line without it.
std::optional<int> answerReplay(const Values& values, std::FILE*) {
    return loadGameToWatch(values[0]);
}

std::optional<int> answerVerify(const Values& values, std::FILE* out) {
    return verifyGames(values.empty() ? "all" : values[0], out);
}

std::optional<int> answerExport(const Values& values, std::FILE*) {
    return exportGame(values[0], values[1]);
}

// Prints words as lines within helpWidth, each line after indent spaces; the first line after
// firstIndent spaces, of which the caller has already printed the text before it.
void printWrapped(std::FILE* out, const std::string& text, size_t indent = 0,
                  size_t firstIndent = SIZE_MAX) {
    // SIZE_MAX means that nothing stands on the line yet, so the first line is padded like the
    // rest. Otherwise lineIndent counts the columns the caller has used, while pad stays 0 because
    // they are already printed.
    size_t lineIndent = firstIndent == SIZE_MAX ? indent : firstIndent;
    int pad = firstIndent == SIZE_MAX ? static_cast<int>(indent) : 0;
    std::string line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string word = text.substr(start, end - start);
        // The 1 is the space before the word. At an indent of 18, a line of 55 characters still
        // takes a word of 5 (18 + 55 + 1 + 5 = 79) but not one of 6. A word too wide for any line
        // stands alone and runs over; without the test for an empty line, a blank line would come
        // before it.
        if (!line.empty() && lineIndent + line.size() + 1 + word.size() > helpWidth) {
            std::fprintf(out, "%*s%s\n", pad, "", line.c_str());
            line.clear();
            lineIndent = indent;
            pad = static_cast<int>(indent);
        }
        line += (line.empty() ? "" : " ") + word;
        // After the last word end is text.size(), so start lands one past it and the loop ends.
        start = end + 1;
    }
    if (!line.empty()) {
        std::fprintf(out, "%*s%s\n", pad, "", line.c_str());
    }
}

void printUsage(std::FILE* out) {
    std::fprintf(out, "Usage: zorvane [OPTION] [GLUT option]...\n");
}

// "-h, --help" or "    --scores", with the argument's name after it.
std::string optionLabel(const GameOption& option) {
    // The four spaces are as wide as "-h, ", so the long names line up.
    std::string label = option.shortName ? std::string(option.shortName) + ", " : "    ";
    label += option.name;
    if (option.argument) {
        label += std::string(" ") + option.argument;
    }
    return label;
}

void printHelp(std::FILE* out) {
    printUsage(out);
    std::fprintf(out, "\n");
    // The points and the rope length come from the constants of play, so the text follows a change
    // to them.
    printWrapped(out, "Zorvane is an arcade game. Your ball sits in the middle of the field while "
                      "enemy and bonus balls bounce off the walls and off the ropes you draw by "
                      "dragging with the left mouse button. An enemy that reaches your ball ends "
                      "the game; a bonus scores " +
                          std::to_string(bonusPoints) + " points. Every " +
                          std::to_string(static_cast<int>(inkPerEnemy)) +
                          " units of rope bring one more enemy.");
    std::fprintf(out, "\n");

    // Each option's help stands beside its label, or under it when the label is too wide.
    constexpr size_t labelWidth = 14;
    for (const GameOption& option : gameOptions()) {
        const std::string label = optionLabel(option);
        if (label.size() <= labelWidth) {
            // Two spaces, the label padded to 14 and two more spaces make the 18 columns given to
            // printWrapped as labelWidth + 4. "-v, --version" has 13 characters and fits; "
            // --fullscreen" has 16 and gets a line of its own.
            std::fprintf(out, "  %-*s  ", static_cast<int>(labelWidth), label.c_str());
            printWrapped(out, option.help, labelWidth + 4, labelWidth + 4);
        } else {
            std::fprintf(out, "  %s\n", label.c_str());
            printWrapped(out, option.help, labelWidth + 4);
        }
    }
    printWrapped(out, "RANK is the rank --scores prints, 1 for the best. A FILE whose name is a "
                      "number is given with its folder, as ./1.");
    std::fprintf(out, "\n");

    std::string glut = "GLUT's options pass to GLUT:";
    const std::vector<GlutOption>& glutList = glutOptions();
    for (size_t i = 0; i < glutList.size(); ++i) {
        glut += std::string(i == 0 ? " " : ", ") + glutList[i].name;
        if (glutList[i].argument) {
            glut += std::string(" ") + glutList[i].argument;
        }
    }
    printWrapped(out, glut + ".");
    std::fprintf(out, "\n");

    std::string data = "The game needs the display of a desktop session. It reads its pictures, "
                       "font and sounds from " +
                       gameDataSubfolderNames() + " in the first of these folders that has them:";
    const std::vector<std::string> folders = dataFolderCandidates();
    for (size_t i = 0; i < folders.size(); ++i) {
        data += (i == 0 ? " " : ", ") + folders[i];
    }
    printWrapped(out, data + ".");
}

// Matches whole names only, with no abbreviations. The pointer stays good because the table is
// static and const.
const GameOption* findGameOption(const char* arg) {
    for (const GameOption& option : gameOptions()) {
        if (std::strcmp(arg, option.name) == 0 ||
            (option.shortName && std::strcmp(arg, option.shortName) == 0)) {
            return &option;
        }
    }
    return nullptr;
}

const GlutOption* findGlutOption(const char* arg) {
    for (const GlutOption& option : glutOptions()) {
        if (std::strcmp(arg, option.name) == 0) {
            return &option;
        }
    }
    return nullptr;
}

int usageError(std::FILE* err, const std::string& line) {
    std::fprintf(err, "zorvane: %s\n", line.c_str());
    printUsage(err);
    std::fprintf(err, "Try 'zorvane --help' for more.\n");
    return usageErrorStatus;
}

} // namespace

const std::vector<GameOption>& gameOptions() {
    // Static, and built before the table: the --scores row keeps a pointer into this string, which
    // must live as long as the row does.
    static const std::string scoresHelp =
        "show the " + std::to_string(bestListed) + " best past games and exit";
    // A row that takes values needs its argument text too, since the usage error for a missing
    // value adds that text to a string, where nullptr is not allowed.
    static const std::vector<GameOption> options = {
        {"--help", "-h", nullptr, 0, false, "show this help and exit", "showing the help",
         answerHelp},
        {"--version", "-v", nullptr, 0, false, "show the version, rules and build, and exit",
         "showing the version", answerVersion},
        {"--scores", nullptr, nullptr, 0, false, scoresHelp.c_str(), "listing the best games",
         answerScores},
        {"--fullscreen", nullptr, nullptr, 0, false,
         "play fullscreen, the field scaled to fit the screen", "going fullscreen",
         answerFullscreen},
        {"--replay", nullptr, "RANK|FILE", 1, false,
         "watch a kept game by its --scores rank, or a replay file", "loading the game to watch",
         answerReplay},
        {"--verify", nullptr, "[RANK|FILE|all]", 1, true,
         "re-run kept games with no window and check each one's score", "checking the kept games",
         answerVerify},
        {"--export", nullptr, "RANK FILE", 2, false,
         "write a kept game's replay to FILE, to share it", "writing the replay", answerExport},
    };
    return options;
}

const std::vector<GlutOption>& glutOptions() {
    static const std::vector<GlutOption> options = {
        {"-display", "NAME"}, {"-geometry", "WxH+X+Y"}, {"-iconic", nullptr},
        {"-direct", nullptr}, {"-indirect", nullptr},   {"-gldebug", nullptr},
        {"-sync", nullptr},
    };
    return options;
}

// Works in two passes, so that a mistake late on the line stops the options before it from acting.
// argc changes only when the result is nothing; after a usage error, words of argv may already
// have moved.
std::optional<int> answerCommandLine(int& argc, char** argv, std::FILE* out, std::FILE* err) {
    struct Chosen {
        const GameOption* option;
        Values values;
    };
    std::vector<Chosen> chosen;
    // Counts the words kept for GLUT, from 1 to keep the program's name. It never gets ahead of i,
    // so argv can be packed in place: "zorvane --fullscreen -geometry 800x600" becomes "zorvane
    // -geometry 800x600" with a count of 3.
    int glutArgc = 1;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (const GlutOption* glut = findGlutOption(arg)) {
            argv[glutArgc++] = argv[i];
            if (glut->argument) {
                if (i + 1 >= argc) {
                    return usageError(err, std::string("option '") + arg + "' needs a value (" +
                                               glut->argument + ")");
                }
                // The value is taken as it stands, even when it begins with '-'.
                argv[glutArgc++] = argv[++i];
            }
        } else if (const GameOption* game = findGameOption(arg)) {
            Chosen choice{game, {}};
            // The end of the line is tested first, so that no character is read past the last
            // word. "--verify 3" takes the 3; "--verify --fullscreen" leaves the value out.
            const bool leftOut = i + 1 >= argc || argv[i + 1][0] == '-';
            if (!(game->valuesOptional && leftOut)) {
                // The last value would sit at i + values, which must stay below argc. For
                // "--export 3" that is 1 + 2 against an argc of 3, so the line is refused.
                if (i + game->values >= argc) {
                    return usageError(err, std::string("option '") + arg + "' needs " +
                                               (game->values == 1 ? "a value" : "its values") +
                                               " (" + game->argument + ")");
                }
                // Leaves i on the last value, and the outer loop then steps to the next option.
                for (int v = 0; v < game->values; ++v) {
                    choice.values.push_back(argv[++i]);
                }
            }
            chosen.push_back(choice);
        } else {
            return usageError(err, std::string("unknown option '") + arg + "'");
        }
    }
    for (const Chosen& choice : chosen) {
        // Lives for one round of the loop, so each option runs under its own name, and an
        // exception thrown by the handler leaves that name standing.
        const Activity doing(choice.option->activity);
        if (const std::optional<int> status = choice.option->handle(choice.values, out)) {
            return status;
        }
    }
    argc = glutArgc;
    // Ends the shortened list with a null pointer, as C programs expect of argv.
    argv[argc] = nullptr;
    return std::nullopt;
}

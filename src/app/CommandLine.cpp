#include "app/CommandLine.h"

#include "app/DataFolder.h"
#include "app/ScoreKeeper.h"
#include "play/BallField.h"
#include "play/InkMeter.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The help text's width: every line stays within it.
constexpr size_t helpWidth = 79;

void printHelp(std::FILE* out);

std::optional<int> answerHelp(const char*, std::FILE* out) {
    printHelp(out);
    return 0;
}

std::optional<int> answerVersion(const char*, std::FILE* out) {
    std::fprintf(out, "zorvane %s\n", ZORVANE_VERSION);
    return 0;
}

std::optional<int> answerScores(const char*, std::FILE*) {
    return printBestScores();
}

// Prints words as lines within helpWidth, each line after indent spaces.
void printWrapped(std::FILE* out, const std::string& text, size_t indent = 0) {
    std::string line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string word = text.substr(start, end - start);
        if (!line.empty() && indent + line.size() + 1 + word.size() > helpWidth) {
            std::fprintf(out, "%*s%s\n", static_cast<int>(indent), "", line.c_str());
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    if (!line.empty()) {
        std::fprintf(out, "%*s%s\n", static_cast<int>(indent), "", line.c_str());
    }
}

void printUsage(std::FILE* out) {
    std::fprintf(out, "Usage: zorvane [OPTION] [GLUT option]...\n");
}

// "-h, --help" or "    --scores", with the argument's name after it.
std::string optionLabel(const GameOption& option) {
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
    printWrapped(out, "Zorvane is an arcade game. Your ball sits in the middle of the field while "
                      "enemy and bonus balls bounce off the walls and off the ropes you draw by "
                      "dragging with the left mouse button. An enemy that reaches your ball ends "
                      "the game; a bonus scores " +
                          std::to_string(bonusPoints) + " points. Every " +
                          std::to_string(static_cast<int>(inkPerEnemy)) +
                          " units of rope bring one more enemy.");
    std::fprintf(out, "\n");

    size_t labelWidth = 0;
    for (const GameOption& option : gameOptions()) {
        labelWidth = std::max(labelWidth, optionLabel(option).size());
    }
    for (const GameOption& option : gameOptions()) {
        std::fprintf(out, "  %-*s  %s\n", static_cast<int>(labelWidth), optionLabel(option).c_str(),
                     option.help);
    }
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
    static const std::vector<GameOption> options = {
        {"--help", "-h", nullptr, "show this help and exit", answerHelp},
        {"--version", "-v", nullptr, "show the version and exit", answerVersion},
        {"--scores", nullptr, nullptr, "show the ten best past games and exit", answerScores},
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

std::optional<int> answerCommandLine(int argc, char** argv, std::FILE* out, std::FILE* err) {
    struct Chosen {
        const GameOption* option;
        const char* value;
    };
    std::vector<Chosen> chosen;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* argument = nullptr;
        bool isGame = false;
        if (const GlutOption* glut = findGlutOption(arg)) {
            argument = glut->argument;
        } else if (const GameOption* game = findGameOption(arg)) {
            argument = game->argument;
            isGame = true;
            chosen.push_back({game, nullptr});
        } else {
            return usageError(err, std::string("unknown option '") + arg + "'");
        }
        if (argument) {
            if (i + 1 >= argc) {
                return usageError(err, std::string("option '") + arg + "' needs a value (" +
                                           argument + ")");
            }
            ++i;
            if (isGame) {
                chosen.back().value = argv[i];
            }
        }
    }
    for (const Chosen& choice : chosen) {
        if (const std::optional<int> status = choice.option->handle(choice.value, out)) {
            return status;
        }
    }
    return std::nullopt;
}

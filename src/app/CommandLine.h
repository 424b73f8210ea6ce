#pragma once
#include <cstdio>
#include <optional>
#include <vector>

// The command line: the game's own options, answered before any window opens, and GLUT's
// options, which pass to glutInit unchanged. Anything else is a usage error.

// One of the game's own options. The help text is built from these rows.
struct GameOption {
    const char* name;      // "--help"
    const char* shortName; // "-h", or nullptr when it has none
    const char* argument;  // the values' names in the help ("RANK FILE"), or nullptr for none
    int values;            // how many values follow the option
    bool valuesOptional;   // the values may be left out (the next word is an option, or none)
    const char* help;      // what it does, for the help text
    const char* activity;  // the same in words that finish "out of memory while ..."
    // Acts on the option; values holds its values (empty when left out). Returns the exit
    // status when the program ends here, or nothing when the game goes on to start.
    std::optional<int> (*handle)(const std::vector<const char*>& values, std::FILE* out);
};

// One of GLUT's options, as glutInit reads it.
struct GlutOption {
    const char* name;     // "-display"
    const char* argument; // the value's name ("NAME"), or nullptr when it takes none
};

// The game's own options, in the order the help lists them.
const std::vector<GameOption>& gameOptions();

// GLUT's options that the game passes on.
const std::vector<GlutOption>& glutOptions();

// The exit status of a command line the game does not understand.
constexpr int usageErrorStatus = 2;

// Reads the whole command line first: an unknown option, or one that lacks its value, prints
// "zorvane: ..." and the usage to err and returns usageErrorStatus. Otherwise runs the game's
// options in order (their answers go to out) and returns the first exit status one of them
// gives, or nothing when the game is to start. Then argv keeps only the program's name and
// GLUT's options, for glutInit, and argc their count.
std::optional<int> answerCommandLine(int& argc, char** argv, std::FILE* out, std::FILE* err);

#pragma once
#include <optional>
#include <string>
#include <vector>

// What the game's command line answered: its exit status (none when the game is to start) and
// what it printed to standard output and standard error.
struct Answer {
    std::optional<int> status;
    std::string out, err;
};

// Runs answerCommandLine on "zorvane" followed by args and collects what it prints into real
// files.
Answer answer(std::vector<std::string> args);

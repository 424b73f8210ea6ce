#pragma once
#include <cstdio>
#include <optional>

// The options that the game answers itself, without a window: --help, --version and --scores.
// Every other argument is GLUT's. When argv holds one of them, prints its answer (--help and
// --version to out, the table of best games to standard output) and returns the exit status;
// otherwise prints nothing and returns nothing.
std::optional<int> answerInfoOption(int argc, char** argv, std::FILE* out);

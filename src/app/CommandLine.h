#pragma once
#include <cstdio>
#include <optional>

// The options that the game answers itself, without a window: --help and --version. Every
// other argument is GLUT's. When argv holds one of the two, prints its answer to out and
// returns the exit status; otherwise prints nothing and returns nothing.
std::optional<int> answerInfoOption(int argc, char** argv, std::FILE* out);

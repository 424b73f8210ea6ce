// zorvane: the game's executable. Everything lives in the zorvane_core library.
#include "app/Program.h"

int main(int argc, char** argv) { return runGame(argc, argv); }

#pragma once

// The game's entry sequence: opens the window, registers the callbacks, runs start-up and
// enters the GLUT main loop, which does not return. Takes main's arguments; GLUT may consume
// some of them.
int runGame(int argc, char** argv);

// Ends the program at once with status 1, after a failure that main has said in its one line.
// Nothing registered to run at exit runs: GLUT's, which closes the window it still holds and
// calls the game back to keep a finished game, would run the game again on the state the
// failure left, where it could fail again and say more, or abort.
[[noreturn]] void endAfterFailure();

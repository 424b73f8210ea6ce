#pragma once

// The game's entry sequence: opens the window, registers the callbacks, runs start-up and
// enters the GLUT main loop, which does not return. Takes main's arguments; GLUT may consume
// some of them.
int runGame(int argc, char** argv);

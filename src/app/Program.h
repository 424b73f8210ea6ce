#pragma once

// The game's entry sequence: opens the window, registers the callbacks, runs start-up and
// enters the GLUT main loop, which does not return. Called by main with its arguments, which
// GLUT may consume.
int runGame(int argc, char** argv);

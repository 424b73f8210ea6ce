#pragma once

// The benchmarks' one hidden GLUT window: 1024 x 768, RGBA, double-buffered, with depth, like
// the game's, with the game camera's projection and view applied. Opened once by main before
// any benchmark runs; every benchmark that draws draws into it.
void openBenchWindow(int& argc, char** argv);

// Lets GLUT handle pending window events, as its main loop would between frames.
void pumpWindowEvents(int turns = 10);

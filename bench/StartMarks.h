#pragma once

// What the start-up probe and the bare GLUT program share, so the benchmark compares their
// phases like for like.

// Writes "name nanoseconds" on standard output, on the monotonic clock, and flushes it.
void mark(const char* name);

// Marks "main", connects to the X server through glutInit and marks "x_connection", then
// creates the window as the game does (RGBA, double-buffered, with depth, the game's size at
// (100, 100)) under the title given. The caller registers its callbacks and marks "gl_context".
void openMarkedWindow(int& argc, char** argv, const char* title);

#pragma once

// Makes SQLite's default file layer one that kills the process with SIGKILL at the n-th file
// operation that changes something on disk (a write, a sync, a truncation or a deletion),
// counting from 1. Everything else passes straight through to the real layer. Called in a child
// process, before it opens the score table.
void killAtFileOperation(int n);

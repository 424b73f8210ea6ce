#pragma once

// SQLite's default file layer replaced by one that fails on demand, the way a real disk or a
// real crash does. Everything it is not told to fail passes straight through to the real layer.

// Kills the process with SIGKILL at the n-th file operation that changes something on disk (a
// write, a sync, a truncation or a deletion), counting from 1. Called in a child process,
// before it opens the game history.
void killAtFileOperation(int n);

// From now on the n-th read of any file (counting from 1) fails with SQLITE_IOERR_READ and EIO,
// as a pread that fails does in SQLite's own layer; later reads succeed again. 0 fails none.
void failReadNumber(int n);
// Reads made since the last failReadNumber.
int readsSeen();

// How often SQLite slept, waiting for another connection's lock, since the last call.
int takeSleepCount();

// Puts the real file layer back as the default.
void useRealFileLayer();

#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

// What the benchmarks that run whole programs share: the clock, a private X server, the
// environment a program runs in, and the processor time a running program has used.

long long monotonicNs();
void sleepNs(long ns);

// A fresh virtual X server with a black ground, on a display number it chooses itself; stopped
// when this goes.
struct XServer {
    pid_t pid = -1;
    std::string display; // ":N", empty when the server did not start

    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
};

// The environment of this process with DISPLAY pointing at the given server, and each of
// `extra` ("NAME=value") in place of the variable of that name.
struct Environment {
    std::vector<std::string> strings;
    std::vector<char*> pointers;

    explicit Environment(const std::string& display, const std::vector<std::string>& extra = {});
};

// Processor time, user and system, that every thread of the running process `pid` has used
// so far, in nanoseconds (the scheduler's own count, finer than the clock ticks of
// /proc/PID/stat); -1 when the process is gone. With `threadsNamed`, only the threads whose
// name begins with it (SDL names its sound thread "SDLAudioP<device>").
double processCpuNs(pid_t pid, const char* threadsNamed = "");

// The memory of the running process `pid` that is in RAM now (VmRSS), in bytes; -1 when the
// process is gone.
double processResidentBytes(pid_t pid);

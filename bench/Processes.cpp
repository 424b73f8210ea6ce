/*
 * Gives the benchmarks the means to run programs on a display of their own and to measure them. An
 * XServer comes first, its display name goes into an Environment, and the caller hands that
 * environment's pointers to posix_spawn; the server has to outlive the programs drawing on it. The
 * two measuring functions then read a running process's figures from /proc by its pid. Failure
 * shows in the values: an empty display, or -1.
 */
#include "Processes.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void sleepNs(long ns) {
    timespec pause{ns / 1000000000L, ns % 1000000000L};
    // nanosleep leaves the unslept time in pause, so a signal halfway through a 500000 ns sleep
    // resumes with the remainder instead of starting over.
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

XServer::XServer() {
    int ready[2];
    if (pipe(ready) != 0) {
        return;
    }
    const std::string fd = std::to_string(ready[1]);
    const char* argv[] = {"Xvfb", "-displayfd",   fd.c_str(),  "-br", "-screen",
                          "0",    "1280x1024x24", "-nolisten", "tcp", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, ready[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned =
        posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // If the parent kept its write end open, the read below would never see end of file when the
    // server exits without writing a number, and would block.
    close(ready[1]);
    if (spawned != 0) {
        pid = -1;
        close(ready[0]);
        return;
    }
    // The server writes its display number once it accepts clients.
    char number[16] = {};
    size_t got = 0;
    ssize_t n;
    while (got < sizeof number - 1 &&
           (n = read(ready[0], number + got, sizeof number - 1 - got)) > 0) {
        got += static_cast<size_t>(n);
        if (std::memchr(number, '\n', got) != nullptr) {
            break;
        }
    }
    close(ready[0]);
    // A reply of "57\n" becomes ":57". Without a reply display stays empty, but pid is kept, so
    // the destructor still stops and reaps the process.
    if (got > 0) {
        display = ":" + std::string(number, std::strcspn(number, "\n"));
    }
}

XServer::~XServer() {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

Environment::Environment(const std::string& display, const std::vector<std::string>& extra) {
    const auto replaced = [&](const char* variable) {
        if (std::strncmp(variable, "DISPLAY=", 8) == 0) {
            return true;
        }
        for (const std::string& e : extra) {
            // The length includes the '=', so "FOO=1" compares the four characters "FOO=" and
            // leaves a variable such as FOOBAR alone.
            const size_t name = e.find('=') + 1;
            if (std::strncmp(variable, e.c_str(), name) == 0) {
                return true;
            }
        }
        return false;
    };
    for (char** e = environ; *e != nullptr; ++e) {
        if (!replaced(*e)) {
            strings.emplace_back(*e);
        }
    }
    strings.push_back("DISPLAY=" + display);
    strings.insert(strings.end(), extra.begin(), extra.end());
    // Pointers are taken only once strings has its final size: growth would move the strings, and
    // short ones may keep their characters inside the object itself.
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
}

double processCpuNs(pid_t pid, const char* threadsNamed) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (folder == nullptr) {
        return -1;
    }
    double total = 0;
    while (const dirent* task = readdir(folder)) {
        if (task->d_name[0] == '.') {
            continue;
        }
        const std::string thread = tasks + "/" + task->d_name;
        if (*threadsNamed != '\0') {
            char name[32] = {};
            FILE* comm = std::fopen((thread + "/comm").c_str(), "r");
            const bool read = comm != nullptr && std::fgets(name, sizeof name, comm) != nullptr;
            if (comm != nullptr) {
                std::fclose(comm);
            }
            if (!read || std::strncmp(name, threadsNamed, std::strlen(threadsNamed)) != 0) {
                continue;
            }
        }
        // The first of schedstat's numbers: the time the thread has run on a processor.
        const std::string path = thread + "/schedstat";
        // A thread that ended since the folder was listed has no file left to open and adds
        // nothing to the total.
        if (FILE* f = std::fopen(path.c_str(), "r")) {
            unsigned long long ns = 0;
            if (std::fscanf(f, "%llu", &ns) == 1) {
                total += static_cast<double>(ns);
            }
            std::fclose(f);
        }
    }
    closedir(folder);
    return total;
}

double processResidentBytes(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/status";
    FILE* f = std::fopen(path.c_str(), "r");
    if (f == nullptr) {
        return -1;
    }
    // Stays -1 when no VmRSS line turns up; a line giving 2048 kB yields 2097152.
    double bytes = -1;
    char line[256];
    while (std::fgets(line, sizeof line, f) != nullptr) {
        unsigned long long kib = 0;
        if (std::sscanf(line, "VmRSS: %llu kB", &kib) == 1) {
            bytes = static_cast<double>(kib) * 1024;
            break;
        }
    }
    std::fclose(f);
    return bytes;
}

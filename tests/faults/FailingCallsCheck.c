/* The fault library on its own: `faults_library_check LIBRARY SCRATCH_DIR` starts itself again
   under the library once per case, with that case's fault in the environment; the child makes
   real calls on a real file and says what it saw through its exit status, and the parent
   checks the status, the library's log and its count file. Exit status 0 when every case
   behaves. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

/* Runs a table of cases through two roles of one program. For each case the parent clears the
   library's log and count file, builds a whole environment, starts its own binary with it and
   waits. The child finds its case name in that environment, and runCase turns what the real calls
   returned into an exit status. The parent then checks the status first and the files after it, as
   the library may write them until the child ends. The cases share one text file, written before
   the first of them. */
extern char** environ;

/* Where the child keeps what it allocates, so that no call is optimised away. */
static void* volatile kept[8];

/* The argument's call has finished when this body starts, so errno is still the one that call
   left. No other call may come between the two. */
static int expectFailure(int result, int expectedErrno) {
    return result == -1 && errno == expectedErrno;
}

/* The child: one case, on `file`; 0 when the calls failed and passed as the case expects. */
static int runCase(const char* name, const char* file) {
    /* The second errno is saved at once, since the third open may change it. A third open that
       passes shows that a count of one fails one call and no more. */
    if (strcmp(name, "open-nth") == 0) {
        int first = open(file, O_RDONLY);
        int second = open(file, O_RDONLY);
        int secondErrno = errno;
        int third = open(file, O_RDONLY);
        return first >= 0 && second == -1 && secondErrno == EACCES && third >= 0 ? 0 : 1;
    }
    /* The read of /dev/zero comes first: it must pass and must not use up the fault, which is tied
       to the path of `file`. Then the first read of `file` fails and the second gets bytes. */
    if (strcmp(name, "read-by-path") == 0) {
        char buffer[4];
        int other = open("/dev/zero", O_RDONLY);
        int fd = open(file, O_RDONLY);
        int otherOk = read(other, buffer, sizeof buffer) == (ssize_t)sizeof buffer;
        int failed = expectFailure((int)read(fd, buffer, sizeof buffer), EIO);
        int again = read(fd, buffer, sizeof buffer) > 0;
        return otherOk && failed && again ? 0 : 1;
    }
    /* A failed fread must look like a real read error: no bytes, errno set, and the stream's own
       error flag raised. */
    if (strcmp(name, "fread-error") == 0) {
        char buffer[4];
        FILE* stream = fopen(file, "rb");
        size_t got = fread(buffer, 1, sizeof buffer, stream);
        return stream != NULL && got == 0 && errno == EIO && ferror(stream) ? 0 : 1;
    }
    /* && fixes the order: the first write must fail, the second must write its byte. It replaces
       the first byte in place, so the shared file keeps its length. */
    if (strcmp(name, "pwrite-full") == 0) {
        int fd = open(file, O_WRONLY);
        return expectFailure((int)pwrite(fd, "x", 1, 0), ENOSPC) && pwrite(fd, "x", 1, 0) == 1 ? 0
                                                                                               : 1;
    }
    /* With nth 3 and times 0, i = 0 and 1 get memory and i = 2, 3 and 4 get NULL. The fault counts
       this program's own calls, so a malloc added here before the loop would shift the result. */
    if (strcmp(name, "malloc-from-on") == 0) {
        for (int i = 0; i < 5; ++i) {
            kept[i] = malloc(64);
        }
        return kept[0] != NULL && kept[1] != NULL && kept[2] == NULL && kept[3] == NULL &&
                       kept[4] == NULL
                   ? 0
                   : 1;
    }
    if (strcmp(name, "count") == 0) {
        close(open(file, O_RDONLY));
        close(open(file, O_RDONLY));
        return 0;
    }
    /* The return is reached only if the signal did not end the process; the parent then sees an
       exit where it expects a death by signal. */
    if (strcmp(name, "crash") == 0) {
        raise(SIGSEGV);
        return 1;
    }
    /* A name in the table with no branch here ends as a failed case, not as a silent pass. */
    return 2;
}

/* Finds `text` anywhere in the first 16383 bytes, one byte being kept for the terminator. A file
   that cannot be opened holds nothing, so a log never written fails its check. */
static int filesHold(const char* path, const char* text) {
    FILE* f = fopen(path, "r");
    if (f == NULL) {
        return 0;
    }
    char contents[16384];
    size_t n = fread(contents, 1, sizeof contents - 1, f);
    fclose(f);
    contents[n] = '\0';
    return strstr(contents, text) != NULL;
}

struct Case {
    const char* name;
    const char* call;  /* ZORVANE_FAULT_CALL, or NULL to count only */
    const char* where; /* ZORVANE_FAULT_WHERE; "%s" stands for the program's name */
    /* The matching call, counted from 1, at which the failures begin; kept as text because it goes
       straight into the environment. */
    const char* nth;
    /* How many calls fail from there on: "1" for that call alone, "0" for every later one too. */
    const char* times;
    const char* errnoName;
    int signal;              /* the signal the child dies of, or 0 for exit status 0 */
    const char* logHolds;    /* a line the library's log must hold */
    const char* countsHolds; /* a line the count file must hold; "%s" for the file */
};

int main(int argc, char** argv) {
    /* Must stay ahead of the parent's work, or each child would start children of its own. Here
       argv[2] is the test file, while in the parent it is the scratch folder. */
    if (argc == 3 && getenv("ZORVANE_CHECK_CASE") != NULL) {
        return runCase(getenv("ZORVANE_CHECK_CASE"), argv[2]);
    }
    if (argc != 3) {
        fprintf(stderr, "usage: %s LIBRARY SCRATCH_DIR\n", argv[0]);
        return 2;
    }
    const char* library = argv[1];
    char file[4096], logPath[4096], countsPath[4096];
    snprintf(file, sizeof file, "%s/faults-check.txt", argv[2]);
    snprintf(logPath, sizeof logPath, "%s/faults-check.log", argv[2]);
    snprintf(countsPath, sizeof countsPath, "%s/faults-check.counts", argv[2]);
    FILE* f = fopen(file, "w");
    if (f == NULL || fputs("some text to read\n", f) < 0 || fclose(f) != 0) {
        fprintf(stderr, "cannot write %s: %s\n", file, strerror(errno));
        return 1;
    }
    const char* self = program_invocation_short_name;
    const struct Case cases[] = {
        {"open-nth", "open", "path:/faults-check.txt", "2", "1", "EACCES", 0,
         "failed: open path:/faults-check.txt call 2 with EACCES", NULL},
        {"read-by-path", "read", "path:faults-check.txt", "1", "1", "EIO", 0, NULL, NULL},
        {"fread-error", "fread", "path:faults-check.txt", "1", "1", "EIO", 0, NULL, NULL},
        {"pwrite-full", "pwrite", "path:faults-check.txt", "1", "1", "ENOSPC", 0, NULL, NULL},
        {"malloc-from-on", "malloc", "object:%s", "3", "0", "ENOMEM", 0, NULL, NULL},
        {"count", NULL, NULL, NULL, NULL, NULL, 0, NULL, "open\tpath:%s\t2\n"},
        {"crash", NULL, NULL, NULL, NULL, NULL, SIGSEGV, "crash: signal 11", NULL},
    };
    int failures = 0;
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const struct Case* c = &cases[i];
        /* Output left by an earlier case could satisfy this one's checks. The files may not exist
           yet, so the results are ignored. */
        unlink(logPath);
        unlink(countsPath);
        char where[256] = "", env[10][4200];
        /* The pattern is the format itself: "object:%s" takes the program's name, and patterns
           without %s ignore the argument. */
        snprintf(where, sizeof where, c->where ? c->where : "", self);
        snprintf(env[0], sizeof env[0], "LD_PRELOAD=%s", library);
        snprintf(env[1], sizeof env[1], "ZORVANE_CHECK_CASE=%s", c->name);
        snprintf(env[2], sizeof env[2], "ZORVANE_FAULT_LOG=%s", logPath);
        snprintf(env[3], sizeof env[3], "ZORVANE_FAULT_COUNTS=%s", countsPath);
        snprintf(env[4], sizeof env[4], "ZORVANE_FAULT_CALL=%s", c->call ? c->call : "");
        snprintf(env[5], sizeof env[5], "ZORVANE_FAULT_WHERE=%s", where);
        snprintf(env[6], sizeof env[6], "ZORVANE_FAULT_NTH=%s", c->nth ? c->nth : "");
        snprintf(env[7], sizeof env[7], "ZORVANE_FAULT_TIMES=%s", c->times ? c->times : "");
        snprintf(env[8], sizeof env[8], "ZORVANE_FAULT_ERRNO=%s", c->errnoName ? c->errnoName : "");
        /* The child gets these nine entries and nothing of the parent's own environment; the NULL
           ends the list. */
        char* childEnv[10];
        for (int e = 0; e < 9; ++e) {
            childEnv[e] = env[e];
        }
        childEnv[9] = NULL;
        char* childArgs[] = {argv[0], (char*)"child", file, NULL};
        pid_t pid;
        int status = 0;
        if (posix_spawn(&pid, "/proc/self/exe", NULL, NULL, childArgs, childEnv) != 0 ||
            waitpid(pid, &status, 0) != pid) {
            fprintf(stderr, "%s: cannot start the child: %s\n", c->name, strerror(errno));
            ++failures;
            continue;
        }
        /* One comparison covers both endings: a case with a signal must die of exactly that one,
           any other must exit with 0. */
        int ok = c->signal ? WIFSIGNALED(status) && WTERMSIG(status) == c->signal
                           : WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!ok) {
            fprintf(stderr, "%s: the child ended with status 0x%x\n", c->name, status);
        }
        if (ok && c->logHolds != NULL && !filesHold(logPath, c->logHolds)) {
            fprintf(stderr, "%s: the log does not hold \"%s\"\n", c->name, c->logHolds);
            ok = 0;
        }
        if (ok && c->signal && !filesHold(logPath, "end of backtrace")) {
            fprintf(stderr, "%s: the log holds no backtrace\n", c->name);
            ok = 0;
        }
        if (ok && c->countsHolds != NULL) {
            char line[4400];
            snprintf(line, sizeof line, c->countsHolds, file);
            if (!filesHold(countsPath, line)) {
                fprintf(stderr, "%s: the count file does not hold \"%s\"\n", c->name, line);
                ok = 0;
            }
        }
        printf("%-16s %s\n", c->name, ok ? "ok" : "FAILED");
        failures += !ok;
    }
    return failures == 0 ? 0 : 1;
}

// The history read without being changed, on real files with real faults: every read failed
// in turn, logs that are not the file's own, an older build's log, a write cut short, things
// other than a regular file in the history's place, a full disk, and no place for it at all.
#include "history/HistoryRows.h"
#include "support/FaultyVfs.h"
#include "support/FreshFolder.h"
#include "support/HistoryFiles.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A game with a recording of `replayBytes` bytes: larger than a page, so that it lies on
// overflow pages, which SQLite's check walks without naming an error code.
FinishedGame game(int32_t score, size_t replayBytes = 0) {
    FinishedGame g;
    g.points = score;
    g.endedAt = 1700000000 + score;
    g.seconds = 30;
    g.ink = 300;
    std::mt19937 random(static_cast<unsigned>(score));
    for (size_t i = 0; i < replayBytes; ++i) {
        g.replay.push_back(static_cast<uint8_t>(random()));
    }
    return g;
}

// 13 games, the best first by 100 points each, their recordings kept.
std::vector<int64_t> keepThirteen(const std::string& path) {
    std::vector<int64_t> scores;
    for (int i = 1; i <= 13; ++i) {
        EXPECT_TRUE(keepGame(path, game(100 * i, 6000)).kept);
        scores.push_back(100 * i);
    }
    return scores;
}

bool oneLine(const std::string& line) {
    return !line.empty() && line.find('\n') == std::string::npos;
}

// Runs `body` in a child process, killed if it runs 20 s: returns its exit status, or -1 when
// it did not exit by itself.
int inChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(20);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The calls that read the history, and what each found.
struct Reading {
    bool read = false; // it read what it should
    std::string problem;
};

const std::vector<std::pair<const char*, std::function<Reading(const std::string&)>>> readers = {
    {"listing",
     [](const std::string& path) {
         const BestGames best = bestGames(path, 10);
         return Reading{best.problem.empty() && best.games.size() == 10, best.problem};
     }},
    {"every replay",
     [](const std::string& path) {
         const KeptReplays kept = keptReplays(path, 0);
         return Reading{kept.problem.empty() && kept.games.size() == 10, kept.problem};
     }},
    {"the best game's replay",
     [](const std::string& path) {
         const KeptReplays kept = keptReplays(path, 1);
         return Reading{kept.problem.empty() && kept.games.size() == 1 &&
                            kept.games[0].game.replay == game(1300, 6000).replay,
                        kept.problem};
     }},
};

} // namespace

// Each read of the history failed in turn with EIO, as a failing disk gives, for every call that
// reads it: each works or says one line naming a read that failed, never damage; nothing is set
// aside; a reader leaves the folder byte for byte, and so does a game that could not be kept.
TEST(HistoryReaders, EveryFailedReadLeavesTheFileByteForByte) {
    const std::string dir = freshFolder("every-read");
    const std::string path = dir + "/scores.db";
    const std::vector<int64_t> thirteen = keepThirteen(path);
    const std::map<std::string, std::string> before = folderBytes(dir);
    ASSERT_EQ(before.size(), 1u); // the game leaves nothing beside the file

    int checksThatFailedToRead = 0;
    // `act` runs with the n-th read failed, `check` after it with the real file layer.
    auto each = [&](const char* what, const std::function<bool(int)>& act,
                    const std::function<void(int)>& check) {
        SCOPED_TRACE(what);
        bool reachedTheEnd = false;
        int failures = 0;
        for (int n = 1; n < 2000 && !reachedTheEnd && !testing::Test::HasFailure(); ++n) {
            SCOPED_TRACE("read " + std::to_string(n) + " failed");
            for (const auto& [name, bytes] : before) {
                writeBytes(dir + "/" + name, bytes);
            }
            failReadNumber(n);
            const bool worked = act(n);
            reachedTheEnd = readsSeen() < n;
            useRealFileLayer();
            check(n);
            failures += worked ? 0 : 1;
        }
        EXPECT_TRUE(reachedTheEnd);
        EXPECT_GT(failures, 0);
    };
    for (const auto& [name, read] : readers) {
        Reading r;
        each(
            name, [&, read = read](int) { return (r = read(path)).read; },
            [&](int) {
                if (!r.read) {
                    EXPECT_TRUE(oneLine(r.problem)) << r.problem;
                    EXPECT_NE(r.problem.find("(Input/output error)"), std::string::npos)
                        << r.problem;
                    checksThatFailedToRead += r.problem.rfind("cannot check", 0) == 0 ? 1 : 0;
                }
                EXPECT_EQ(folderBytes(dir), before);
            });
    }
    KeepResult kept;
    each(
        "keeping a game", [&](int n) { return (kept = keepGame(path, game(5000 + n, 6000))).kept; },
        [&](int n) {
            if (kept.kept) {
                EXPECT_TRUE(kept.problem.empty()) << kept.problem;
                std::vector<int64_t> fourteen = thirteen;
                fourteen.push_back(5000 + n);
                EXPECT_EQ(scoresInHistory(path), fourteen);
            } else {
                EXPECT_TRUE(oneLine(kept.problem)) << kept.problem;
                EXPECT_NE(kept.problem.find("(Input/output error)"), std::string::npos)
                    << kept.problem;
                checksThatFailedToRead += kept.problem.rfind("cannot check", 0) == 0 ? 1 : 0;
                EXPECT_EQ(folderBytes(dir), before);
            }
            EXPECT_EQ(folderBytes(dir).size(), 1u);
        });
    // SQLite's check met reads that failed and reported them as its own findings.
    EXPECT_GT(checksThatFailedToRead, 0);
}

// A write-ahead log beside the history that is not its own: another history's, an older one of
// the same file, or the one an older build left beside a file a backup has since replaced. It
// costs no row: readers list the file's own 13 games and leave everything as it was, and the
// next game keeps the 13 and its own.
TEST(HistoryReaders, ALogThatIsNotTheFilesOwnCostsNoRow) {
    struct Case {
        const char* what;
        // Puts the log in place beside `path`, which holds the 13 games; `scratch` is a folder
        // of its own.
        void (*makeLog)(const std::string& path, const std::string& scratch);
    } cases[] = {
        {"another history's log",
         [](const std::string& path, const std::string& scratch) {
             const std::string other = scratch + "/scores.db";
             ASSERT_TRUE(keepGame(other, game(90)).kept);
             leaveAsOlderBuild(other, {99999});
             std::filesystem::copy_file(other + "-wal", path + "-wal");
         }},
        {"an older log of the same file",
         [](const std::string& path, const std::string& scratch) {
             // The file as it stood with 12 games, kept by an older build: its log is kept
             // aside, the file moves on with this build, and the old log is put back.
             const std::string backup = scratch + "/scores.db";
             std::filesystem::copy_file(path, backup);
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(backup.c_str(), &db), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(db, "DELETE FROM games WHERE score = 1300", nullptr, nullptr,
                                    nullptr),
                       SQLITE_OK);
             sqlite3_close(db);
             leaveAsOlderBuild(backup, {1});
             std::filesystem::copy_file(backup + "-wal", path + "-wal");
         }},
        {"a backup put back over an older build's history and its log",
         [](const std::string& path, const std::string& scratch) {
             const std::string backup = scratch + "/backup.db";
             std::filesystem::copy_file(path, backup);
             std::filesystem::remove(path);
             ASSERT_TRUE(keepGame(path, game(77)).kept);
             leaveAsOlderBuild(path, {88888});
             std::filesystem::copy_file(backup, path,
                                        std::filesystem::copy_options::overwrite_existing);
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = freshFolder("foreign-log-" + std::to_string(n));
        const std::string scratch = freshFolder("foreign-log-scratch-" + std::to_string(n++));
        const std::string path = dir + "/scores.db";
        const std::vector<int64_t> thirteen = keepThirteen(path);
        c.makeLog(path, scratch);
        ASSERT_TRUE(std::filesystem::exists(path + "-wal"));
        const std::map<std::string, std::string> before = folderBytes(dir);

        const BestGames best = bestGames(path, 20);
        EXPECT_TRUE(best.problem.empty()) << best.problem;
        std::vector<int64_t> listed;
        for (const FinishedGame& g : best.games) {
            listed.insert(listed.begin(), g.points);
        }
        EXPECT_EQ(listed, thirteen);
        EXPECT_EQ(keptReplays(path, 0).games.size(), 10u); // the ten best, the last among them
        EXPECT_EQ(folderBytes(dir), before);

        const KeepResult next = keepGame(path, game(2000));
        EXPECT_TRUE(next.kept) << next.problem;
        EXPECT_EQ(next.earlier.best, 1300);
        std::vector<int64_t> fourteen = thirteen;
        fourteen.push_back(2000);
        EXPECT_EQ(scoresInHistory(path), fourteen);
        EXPECT_EQ(bestGames(path, 20).games.size(), 14u);
        // The log that is not its own is left as it was, for whoever wants it.
        EXPECT_EQ(bytesOf(path + "-wal"), before.at("scores.db-wal"));
    }
}

// A history an older build kept with a write-ahead log, its newest games in the log alone: the
// readers list every game and change neither file; the next game folds the log in, keeps its
// own, and leaves nothing beside the file.
TEST(HistoryReaders, AnOlderBuildsLogIsReadAndFoldedIn) {
    const std::string dir = freshFolder("older-build");
    const std::string path = dir + "/scores.db";
    std::vector<int64_t> scores = keepThirteen(path);
    leaveAsOlderBuild(path, {1401, 1501});
    scores.push_back(1401);
    scores.push_back(1501);
    const std::string file = bytesOf(path);
    const std::string log = bytesOf(path + "-wal");

    EXPECT_EQ(bestGames(path, 20).games.size(), 15u);
    EXPECT_EQ(bestGames(path, 1).games.at(0).points, 1501);
    EXPECT_EQ(bytesOf(path), file);
    EXPECT_EQ(bytesOf(path + "-wal"), log);

    const KeepResult next = keepGame(path, game(50));
    EXPECT_TRUE(next.kept) << next.problem;
    EXPECT_EQ(next.earlier.best, 1501);
    scores.insert(scores.begin(), 50);
    EXPECT_EQ(scoresInHistory(path), scores);
    EXPECT_EQ(folderBytes(dir).size(), 1u);
    EXPECT_EQ(bestGames(path, 20).games.size(), 16u);
}

// A game killed in the middle of its write leaves the journal that undoes it. Readers may not
// roll it back: each says so in one line and leaves both files byte for byte. The next game
// rolls it back, keeps every earlier game and its own, and leaves nothing beside the file.
TEST(HistoryReaders, AWriteCutShortIsLeftForTheNextGame) {
    const std::string dir = freshFolder("cut-short");
    const std::string path = dir + "/scores.db";
    const std::vector<int64_t> thirteen = keepThirteen(path);
    // Killed at one change to the disk after another until the journal it leaves is whole
    // (synced, its header written): a journal cut short before that undoes nothing and is not
    // waited for.
    auto journalIsWhole = [&] {
        const std::string journal = bytesOf(path + "-journal");
        return !journal.empty() && journal[0] != '\0';
    };
    for (int op = 1; op < 40 && !journalIsWhole(); ++op) {
        inChild([&] {
            killAtFileOperation(op);
            keepGame(path, game(7777, 20000));
            return 0;
        });
    }
    ASSERT_TRUE(journalIsWhole());
    const std::map<std::string, std::string> before = folderBytes(dir);
    for (const auto& [name, read] : readers) {
        SCOPED_TRACE(name);
        const Reading r = read(path);
        EXPECT_FALSE(r.read);
        EXPECT_TRUE(oneLine(r.problem));
        EXPECT_NE(r.problem.find("cut short"), std::string::npos) << r.problem;
        EXPECT_EQ(folderBytes(dir), before);
    }
    const KeepResult next = keepGame(path, game(3));
    EXPECT_TRUE(next.kept) << next.problem;
    std::vector<int64_t> fourteen = thirteen;
    fourteen.insert(fourteen.begin(), 3);
    EXPECT_EQ(scoresInHistory(path), fourteen);
    EXPECT_EQ(folderBytes(dir).size(), 1u);
}

// Something other than a regular file in the history's place, or in its journal's: every call
// says one line naming it and what it is, at once (a FIFO would block an open for reading for
// ever), and leaves it where it is.
TEST(HistoryReaders, OnlyARegularFileIsOpened) {
    struct Case {
        const char* what;
        const char* name; // what is made in the history's place: scores.db or its journal
        void (*make)(const std::string& at);
        const char* says;
    } cases[] = {
        {"a FIFO", "scores.db",
         [](const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); },
         "is a FIFO, not a regular file"},
        {"a folder", "scores.db",
         [](const std::string& at) { std::filesystem::create_directories(at + "/inside"); },
         "is a folder, not a regular file"},
        {"a socket", "scores.db",
         [](const std::string& at) {
             const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::snprintf(address.sun_path, sizeof address.sun_path, "%s", at.c_str());
             ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             close(fd);
         },
         "is a socket, not a regular file"},
        {"a device", "scores.db",
         [](const std::string& at) { std::filesystem::create_symlink("/dev/zero", at); },
         "is a device, not a regular file"},
        {"a symbolic link to itself", "scores.db",
         [](const std::string& at) { std::filesystem::create_symlink(at, at); },
         "Too many levels of symbolic links"},
        {"a FIFO as the journal", "scores.db-journal",
         [](const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); },
         "scores.db-journal is a FIFO, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Short: a socket's path has room for 108 bytes.
        const std::string dir = freshFolder("zorvane-odd", ScratchPlace::System);
        ASSERT_FALSE(dir.empty());
        const std::string path = dir + "/scores.db";
        if (std::string(c.name) != "scores.db") {
            keepThirteen(path);
        }
        c.make(dir + "/" + c.name);
        const bool journal = std::string(c.name) != "scores.db";
        const int status = inChild([&] {
            const KeepResult kept = keepGame(path, game(500));
            const BestGames best = bestGames(path, 10);
            const KeptReplays replays = keptReplays(path, 1);
            int wrong = 0;
            // A reader looks for a journal to roll back too, and meets the FIFO.
            for (const std::string& line : {kept.problem, best.problem, replays.problem}) {
                if (!oneLine(line) || line.find(c.says) == std::string::npos) {
                    std::fprintf(stderr, "said: %s\n", line.c_str());
                    ++wrong;
                }
            }
            return wrong + (kept.kept ? 10 : 0);
        });
        EXPECT_EQ(status, 0);
        struct stat st;
        EXPECT_EQ(lstat((dir + "/" + c.name).c_str(), &st), 0); // still there
        EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
        if (journal) {
            std::filesystem::remove(dir + "/" + c.name);
            EXPECT_EQ(scoresInHistory(path).size(), 13u);
            EXPECT_EQ(bestGames(path, 20).games.size(), 13u);
        }
        std::filesystem::remove_all(dir);
    }
}

// A full disk, a real one: a small file system of its own, in a mount namespace of the child's
// own, filled up. The game is not kept and says why in one line; the earlier best is still
// known for the game-over screen, the listing still lists every game kept, and the file is as
// it was.
TEST(HistoryReaders, AFullDiskStillReadsEveryGame) {
    const std::string dir = freshFolder("full-disk");
    const int status = inChild([&] {
        // Each step that can be refused says which it was and why; the parent skips with it.
        const char* step = unshare(CLONE_NEWNS) != 0 ? "a mount namespace of its own (unshare)"
                           : mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                               ? "the mounts made private (mount / MS_PRIVATE)"
                           : mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=1m") != 0
                               ? "a 1 MiB tmpfs (mount tmpfs)"
                               : nullptr;
        if (step != nullptr) {
            writeBytes(dir + "/why",
                       std::string("cannot make ") + step + ": " + std::strerror(errno));
            return 77;
        }
        const std::string path = dir + "/zorvane/scores.db";
        keepThirteen(path);
        // Fill what is left.
        FILE* filler = std::fopen((dir + "/filler").c_str(), "wb");
        const std::string block(4096, 'x');
        while (filler != nullptr &&
               std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
               std::fflush(filler) == 0) {
        }
        if (filler != nullptr) {
            std::fclose(filler);
        }
        const std::string before = bytesOf(path);
        const KeepResult kept = keepGame(path, game(9000, 20000));
        const BestGames best = bestGames(path, 20);
        int wrong = 0;
        if (kept.kept || !oneLine(kept.problem) || kept.problem.find("full") == std::string::npos) {
            std::fprintf(stderr, "keeping said: %s\n", kept.problem.c_str());
            wrong |= 1;
        }
        if (!kept.earlier.known || kept.earlier.best != 1300) {
            wrong |= 2;
        }
        if (!best.problem.empty() || best.games.size() != 13) {
            std::fprintf(stderr, "listing said: %s (%zu games)\n", best.problem.c_str(),
                         best.games.size());
            wrong |= 4;
        }
        if (bytesOf(path) != before || std::filesystem::exists(path + "-journal")) {
            wrong |= 8;
        }
        return wrong;
    });
    if (status == 77) {
        GTEST_SKIP() << "no full disk of its own here: " << bytesOf(dir + "/why");
    }
    EXPECT_EQ(status, 0);
}

// No absolute place for the history: one line that names what is wrong, and nothing is made.
TEST(HistoryReaders, NoPlaceForTheHistorySaysWhy) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* says;
    } cases[] = {
        {nullptr, nullptr, "no place for the game history: neither XDG_DATA_HOME nor HOME is set"},
        {"", "", "no place for the game history: neither XDG_DATA_HOME nor HOME is set"},
        {nullptr, "home/ann",
         "no place for the game history: HOME (home/ann) is not an absolute path"},
        {"data", "home/ann",
         "no place for the game history: HOME (home/ann) is not an absolute path, nor is "
         "XDG_DATA_HOME (data)"},
        {"data", nullptr,
         "no place for the game history: XDG_DATA_HOME (data) is not an absolute path and HOME "
         "is not set"},
        {"data", "/home/ann", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " / " +
                     (c.home ? c.home : "(unset)"));
        EXPECT_EQ(noPlaceForHistory(c.xdg, c.home), c.says);
        if (c.says[0] == '\0') {
            continue;
        }
        c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        const KeepResult kept = keepGame(historyPathFromEnvironment(), game(400));
        EXPECT_FALSE(kept.kept);
        EXPECT_FALSE(kept.earlier.known);
        EXPECT_EQ(kept.problem, c.says);
        EXPECT_EQ(bestGames(historyPathFromEnvironment(), 10).problem, c.says);
    }
}

// The game history on a real SQLite file, with real faults: a writer killed at every file
// operation of its write, a failed read at every read, damaged files, a folder or file it may
// not write, no HOME, a full disk, another program holding the lock, and several games writing
// at the same moment.
#include "history/HistoryRows.h"
#include "support/FaultyVfs.h"
#include "support/FreshFolder.h"
#include "support/HistoryFiles.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

FinishedGame game(int32_t score, int64_t endedAt = 1700000000, double seconds = 30,
                  double ink = 300) {
    FinishedGame g;
    g.points = score;
    g.endedAt = endedAt;
    g.seconds = seconds;
    g.ink = ink;
    return g;
}

// Every score in the file, straight from SQLite rather than through the code under test.
std::multiset<int64_t> scoresIn(const std::string& path) {
    std::multiset<int64_t> scores;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT score FROM games", -1, &stmt, nullptr), SQLITE_OK);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        scores.insert(sqlite3_column_int64(stmt, 0));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return scores;
}

// The scores of rows past `id`, found through the table's key alone: readable in a file whose
// other pages are damaged.
std::multiset<int64_t> scoresPast(const std::string& path, int id) {
    std::multiset<int64_t> scores;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT score FROM games WHERE id > ?1", -1, &stmt, nullptr),
              SQLITE_OK);
    sqlite3_bind_int(stmt, 1, id);
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        scores.insert(sqlite3_column_int64(stmt, 0));
    }
    EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return scores;
}

std::string integrityOf(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return verdict;
}

void runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
    sqlite3_free(error);
    sqlite3_close(db);
}

// A table of `rows` games, written in one go.
void fillTable(const std::string& path, int rows) {
    ASSERT_TRUE(keepGame(path, game(0)).kept);
    const std::string sql = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                            "WHERE i < " +
                            std::to_string(rows - 1) +
                            ") INSERT INTO games (score, ended_at, seconds, ink) "
                            "SELECT 200 * i, 1700000000 + i, 30, 300 FROM n";
    runSql(path, sql.c_str());
}

// Names in `dir` that start with `prefix`.
std::vector<std::string> filesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name.compare(0, prefix.size(), prefix) == 0) {
                names.push_back(name);
            }
        }
        closedir(d);
    }
    return names;
}

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs `body` in a child process and returns its wait status.
template <typename Body> int inChild(Body body) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

} // namespace

TEST(HistoryPath, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* path;
    } cases[] = {
        {"/data", "/home/ann", "/data/zorvane/scores.db"},
        {nullptr, "/home/ann", "/home/ann/.local/share/zorvane/scores.db"},
        {"", "/home/ann", "/home/ann/.local/share/zorvane/scores.db"},
        {"relative/dir", "/home/ann", "/home/ann/.local/share/zorvane/scores.db"},
        {"/data", nullptr, "/data/zorvane/scores.db"},
        {nullptr, nullptr, ""},
        {"", "", ""},
        {nullptr, "not/absolute", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(historyPath(c.xdg, c.home), c.path)
            << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
    }
}

TEST(History, KeepsEveryGameAndListsTheBestFirst) {
    const std::string dir = freshFolder("keeps");
    const std::string path = dir + "/deep/down/zorvane/scores.db";

    KeepResult first = keepGame(path, game(600, 1700000100, 41.5, 512));
    EXPECT_TRUE(first.problem.empty()) << first.problem;
    EXPECT_TRUE(first.kept);
    EXPECT_TRUE(first.earlier.known);
    EXPECT_FALSE(first.earlier.hadAny);

    KeepResult second = keepGame(path, game(200, 1700000200));
    EXPECT_TRUE(second.kept);
    EXPECT_TRUE(second.earlier.hadAny);
    EXPECT_EQ(second.earlier.best, 600);

    for (int i = 0; i < 12; ++i) {
        keepGame(path, game(i * 200, 1700001000 + i));
    }
    const BestGames best = bestGames(path, 10);
    EXPECT_TRUE(best.problem.empty()) << best.problem;
    ASSERT_EQ(best.games.size(), 10u);
    EXPECT_EQ(best.games[0].points, 2200);
    EXPECT_EQ(best.games[1].points, 2000);
    // Two games of 600: the earlier one ranks first, and it keeps all it was given.
    const FinishedGame* firstSix = nullptr;
    for (const FinishedGame& g : best.games) {
        if (g.points == 600) {
            firstSix = &g;
            break;
        }
    }
    ASSERT_NE(firstSix, nullptr);
    EXPECT_EQ(firstSix->endedAt, 1700000100);
    EXPECT_DOUBLE_EQ(firstSix->seconds, 41.5);
    EXPECT_DOUBLE_EQ(firstSix->ink, 512);
    for (size_t i = 1; i < best.games.size(); ++i) {
        EXPECT_GE(best.games[i - 1].points, best.games[i].points);
    }
    EXPECT_EQ(scoresIn(path).size(), 14u);
    EXPECT_EQ(integrityOf(path), "ok");
}

TEST(History, ListsAMissingFileAsEmptyWithoutMakingIt) {
    const std::string dir = freshFolder("missing");
    const BestGames best = bestGames(dir + "/zorvane/scores.db", 10);
    EXPECT_TRUE(best.problem.empty()) << best.problem;
    EXPECT_TRUE(best.games.empty());
    EXPECT_TRUE(filesStartingWith(dir, "zorvane").empty());
}

// Values this game never writes, put there by some other hand: they are neither listed nor
// taken for the best score, and the table is kept, not set aside.
TEST(History, SkipsValuesTheGameNeverWrites) {
    const std::string dir = freshFolder("strange");
    const std::string path = dir + "/scores.db";
    keepGame(path, game(400));
    runSql(path, "INSERT INTO games (score, ended_at, seconds, ink) VALUES"
                 " (-200, 1700000000, 10, 10), (9000000000000, 1700000000, 10, 10),"
                 " ('lots', 1700000000, 10, 10), (5.5e12, 1700000000, 10, 10),"
                 " (3000, -5, 10, 10), (3000, 1700000000, -1, 10),"
                 " (3000, 1700000000, 10, 'much'), (3000, 'today', 10, 10)");

    const BestGames best = bestGames(path, 10);
    EXPECT_TRUE(best.problem.empty()) << best.problem;
    ASSERT_EQ(best.games.size(), 1u);
    EXPECT_EQ(best.games[0].points, 400);

    const KeepResult next = keepGame(path, game(200));
    EXPECT_TRUE(next.problem.empty()) << next.problem;
    EXPECT_TRUE(next.earlier.hadAny);
    EXPECT_EQ(next.earlier.best, 400);
    EXPECT_TRUE(filesStartingWith(dir, "scores.db.damaged").empty());
}

// A damaged file, or one that is no game history, is renamed aside with its bytes unchanged,
// and a new table holds the game.
TEST(History, SetsADamagedFileAsideAndStartsANewTable) {
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
    } cases[] = {
        {"random bytes",
         [](const std::string& path) {
             std::mt19937 random(7);
             std::string bytes(8192, '\0');
             for (char& c : bytes) {
                 c = static_cast<char>(random());
             }
             writeFile(path, bytes);
         }},
        {"text", [](const std::string& path) { writeFile(path, "high scores: 1200, 800\n"); }},
        {"truncated",
         [](const std::string& path) {
             fillTable(path, 400);
             const std::string whole = contentOf(path);
             writeFile(path, whole.substr(0, whole.size() / 2 + 100));
         }},
        {"pages overwritten",
         [](const std::string& path) {
             fillTable(path, 400);
             std::string bytes = contentOf(path);
             for (size_t i = 4096 + 16; i < bytes.size(); i += 97) {
                 bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
             }
             writeFile(path, bytes);
         }},
        {"another program's database",
         [](const std::string& path) {
             runSql(path, "CREATE TABLE contacts (name TEXT, phone TEXT);"
                          "INSERT INTO contacts VALUES ('Ann', '555-0100')");
         }},
        {"a table of the same name but another shape",
         [](const std::string& path) {
             runSql(path, "CREATE TABLE games (title TEXT, players INTEGER);"
                          "INSERT INTO games VALUES ('chess', 2)");
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = freshFolder("damaged-" + std::to_string(n++));
        const std::string path = dir + "/scores.db";
        c.make(path);
        const std::string before = contentOf(path);

        const KeepResult result = keepGame(path, game(800));
        EXPECT_TRUE(result.kept);
        EXPECT_TRUE(result.earlier.known);
        EXPECT_FALSE(result.earlier.hadAny);
        EXPECT_NE(result.problem.find("set aside as"), std::string::npos) << result.problem;
        EXPECT_EQ(result.problem.find('\n'), std::string::npos);

        // The file, and its log and index when it has them.
        std::vector<std::string> aside;
        for (const std::string& name : filesStartingWith(dir, "scores.db.damaged-")) {
            const std::string end = name.substr(name.size() - 4);
            if (end != "-wal" && end != "-shm") {
                aside.push_back(name);
            }
        }
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(contentOf(dir + "/" + aside[0]), before);
        EXPECT_EQ(scoresIn(path), std::multiset<int64_t>{800});
        EXPECT_EQ(integrityOf(path), "ok");
    }
}

// Listing a damaged file leaves it as it is, and says so in one line; the next game sets it
// aside and starts the new table.
TEST(History, ListingADamagedFileLeavesIt) {
    const std::string dir = freshFolder("list-damaged");
    const std::string path = dir + "/scores.db";
    writeFile(path, std::string(3000, 'x'));
    const BestGames best = bestGames(path, 10);
    EXPECT_TRUE(best.games.empty());
    EXPECT_NE(best.problem.find("the next game sets it aside"), std::string::npos) << best.problem;
    EXPECT_EQ(best.problem.find('\n'), std::string::npos);
    EXPECT_TRUE(keptReplays(path, 0).problem.find("the next game sets it aside") !=
                std::string::npos);
    EXPECT_TRUE(filesStartingWith(dir, "scores.db.damaged-").empty());
    EXPECT_EQ(contentOf(path), std::string(3000, 'x'));
    EXPECT_NE(keepGame(path, game(200)).problem.find("set aside as"), std::string::npos);
    EXPECT_EQ(filesStartingWith(dir, "scores.db.damaged-").size(), 1u);
}

// A writer killed with SIGKILL at each file operation of its write in turn (every write, sync,
// truncation and deletion SQLite makes), on a new file and on a table that already holds
// games. After every kill the file opens and checks sound, every earlier game is there, and
// the killed game is there whole or not at all.
TEST(History, AWriterKilledAtAnyPointLosesNothingEarlier) {
    for (int earlierGames : {0, 5}) {
        SCOPED_TRACE(std::to_string(earlierGames) + " earlier games");
        const std::string dir = freshFolder("killed-" + std::to_string(earlierGames));
        const std::string path = dir + "/zorvane/scores.db";
        for (int i = 0; i < earlierGames; ++i) {
            ASSERT_TRUE(keepGame(path, game(1000 + i)).kept);
        }
        std::multiset<int64_t> kept = earlierGames ? scoresIn(path) : std::multiset<int64_t>{};

        int kills = 0;
        int keptBeforeKill = 0;
        bool finished = false;
        for (int op = 1; op < 200 && !finished; ++op) {
            const int32_t score = 50000 + op;
            const int status = inChild([&] {
                killAtFileOperation(op);
                return keepGame(path, game(score)).kept ? 0 : 3;
            });
            if (WIFEXITED(status)) {
                ASSERT_EQ(WEXITSTATUS(status), 0) << "at operation " << op;
                finished = true;
                kept.insert(score);
            } else {
                ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
                ++kills;
            }
            // The next game in finds the file as the kill left it.
            const KeepResult next = keepGame(path, game(7));
            ASSERT_TRUE(next.kept) << "after a kill at operation " << op << ": " << next.problem;
            EXPECT_TRUE(next.problem.empty()) << next.problem;
            EXPECT_EQ(integrityOf(path), "ok");
            std::multiset<int64_t> now = scoresIn(path);
            kept.insert(7);
            if (!finished && now.count(score) == 1) {
                kept.insert(score); // killed after the commit point
                ++keptBeforeKill;
            }
            EXPECT_EQ(now, kept) << "after a kill at operation " << op;
        }
        EXPECT_TRUE(finished);
        // The write takes several operations, and kills fell both before and after its commit.
        EXPECT_GE(kills, 4);
        EXPECT_LT(keptBeforeKill, kills);
        EXPECT_TRUE(filesStartingWith(dir + "/zorvane", "scores.db.damaged").empty());
    }
}

// Several games end at the same moment: each keeps every one of its rows.
TEST(History, GamesEndingAtTheSameMomentAllKeepTheirRows) {
    const std::string dir = freshFolder("together");
    const std::string path = dir + "/zorvane/scores.db";
    constexpr int writers = 4;
    constexpr int gamesEach = 25;

    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> pids;
    for (int w = 0; w < writers; ++w) {
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            close(go[1]);
            char c;
            (void)!read(go[0], &c, 1); // all start when the pipe closes
            int failed = 0;
            for (int i = 0; i < gamesEach; ++i) {
                failed += keepGame(path, game(10000 * (w + 1) + i)).kept ? 0 : 1;
            }
            _exit(failed);
        }
        pids.push_back(pid);
    }
    close(go[0]);
    close(go[1]);
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::multiset<int64_t> expected;
    for (int w = 0; w < writers; ++w) {
        for (int i = 0; i < gamesEach; ++i) {
            expected.insert(10000 * (w + 1) + i);
        }
    }
    EXPECT_EQ(scoresIn(path), expected);
    EXPECT_EQ(integrityOf(path), "ok");
}

// A folder or a file the game may not write: the game is not kept, one line says why, and
// the earlier best is still read and listed, whether or not the table's log was left beside
// it. Root may write anywhere, so the writer runs as nobody then.
TEST(History, AReadOnlyFolderOrFileKeepsNothingButStillTellsTheBest) {
    struct Case {
        const char* what;
        bool folderWritable;
        bool logLeft; // the log and its index still lie beside the table
    } cases[] = {
        {"a read-only folder, the log beside the table", false, true},
        {"a read-only folder, the log folded in", false, false},
        {"a read-only file", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Run as root, the child drops to nobody, who must reach the folder: not under the
        // build folder, which may lie in root's closed home, but in the system's scratch folder.
        const std::string dir = freshFolder("zorvane-read-only", ScratchPlace::System);
        ASSERT_FALSE(dir.empty());
        chmod(dir.c_str(), 0755);
        const std::string folder = dir + "/zorvane";
        const std::string path = folder + "/scores.db";
        ASSERT_TRUE(keepGame(path, game(1600)).kept);
        ASSERT_FALSE(std::filesystem::exists(path + "-wal")); // the game leaves none
        if (c.logLeft) {
            leaveAsOlderBuild(path, {1500}); // as an older build left it
        }
        // Run as root, the child drops to nobody, for whom root's table and log are read-only
        // whatever their mode; run by their owner (a package build as nobody), they are made
        // read-only so that the owner meets the same.
        const bool byOwner = geteuid() != 0;
        const std::vector<std::string> logs = {path + "-wal", path + "-shm", path + "-journal"};
        chmod(path.c_str(), c.folderWritable || byOwner ? 0444 : 0644);
        for (const std::string& log : logs) {
            if (byOwner && std::filesystem::exists(log)) {
                chmod(log.c_str(), 0444);
            }
        }
        chmod(folder.c_str(), c.folderWritable ? 0777 : 0555);
        chmod(dir.c_str(), 0555);

        const int status = inChild([&] {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
                return 100;
            }
            const KeepResult result = keepGame(path, game(400));
            const bool oneTrueLine =
                !result.problem.empty() && result.problem.find('\n') == std::string::npos &&
                result.problem.find("readonly database") == std::string::npos &&
                (result.problem.find("Permission denied") != std::string::npos ||
                 result.problem.find("unable to open") != std::string::npos);
            if (!oneTrueLine) {
                std::fprintf(stderr, "said: %s\n", result.problem.c_str());
            }
            const bool knowsBest =
                result.earlier.known && result.earlier.hadAny && result.earlier.best == 1600;
            // A new table in a folder that cannot be made.
            const KeepResult elsewhere = keepGame(dir + "/other/scores.db", game(400));
            const bool cannotMake = !elsewhere.kept && !elsewhere.earlier.known &&
                                    elsewhere.problem.find("cannot make the folder") == 0;
            const BestGames best = bestGames(path, 10);
            const bool listed = best.problem.empty() && best.games.size() == (c.logLeft ? 2u : 1u);
            if (!listed) {
                std::fprintf(stderr, "listing: %s\n", best.problem.c_str());
            }
            return (result.kept ? 1 : 0) | (oneTrueLine ? 0 : 2) | (knowsBest ? 0 : 4) |
                   (cannotMake ? 0 : 8) | (listed ? 0 : 16);
        });
        chmod(dir.c_str(), 0755);
        chmod(folder.c_str(), 0755);
        chmod(path.c_str(), 0644);
        for (const std::string& log : logs) {
            if (std::filesystem::exists(log)) {
                chmod(log.c_str(), 0644);
            }
        }
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const std::multiset<int64_t> kept =
            c.logLeft ? std::multiset<int64_t>{1600, 1500} : std::multiset<int64_t>{1600};
        EXPECT_EQ(scoresIn(path), kept);
        std::filesystem::remove_all(dir);
    }
}

// A disk that fills up in the middle of the write: the file size limit stands in for it. The
// game is not kept, the earlier games are, and the table opens.
TEST(History, AFullDiskKeepsTheEarlierGames) {
    const std::string dir = freshFolder("full");
    const std::string path = dir + "/scores.db";
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(keepGame(path, game(200 * i)).kept);
    }
    const std::multiset<int64_t> before = scoresIn(path);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);

    const int status = inChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{static_cast<rlim_t>(st.st_size), static_cast<rlim_t>(st.st_size)};
        setrlimit(RLIMIT_FSIZE, &limit);
        int saved = 0;
        std::string problem;
        // Rows enough to need a new page, which the limit refuses.
        for (int i = 0; i < 400 && problem.empty(); ++i) {
            const KeepResult r = keepGame(path, game(100000 + i, 1700000000, 1, 1));
            saved += r.kept ? 1 : 0;
            problem = r.problem;
        }
        const bool oneLine = !problem.empty() && problem.find('\n') == std::string::npos;
        std::printf("%d\n", saved);
        return oneLine ? 0 : 1;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(integrityOf(path), "ok");
    const std::multiset<int64_t> after = scoresIn(path);
    for (int64_t score : before) {
        EXPECT_EQ(after.count(score), before.count(score));
    }
    EXPECT_TRUE(filesStartingWith(dir, "scores.db.damaged").empty());
}

// A damaged table, as an older build left it, whose newest games are still in its log: the log goes
// with the file set aside, so the copy holds every committed row. When the log cannot be moved (its
// new name is taken), nothing is set aside: the new table would find the old log beside an empty
// file, and SQLite deletes such a log.
TEST(History, ATableSetAsideTakesItsLog) {
    for (const bool logCanMove : {true, false}) {
        SCOPED_TRACE(logCanMove ? "the log can move" : "the log's new name is taken");
        const std::string dir = freshFolder(std::string("aside-log-") + (logCanMove ? "1" : "0"));
        const std::string path = dir + "/scores.db";
        // As an older build left it: the newest games in its write-ahead log alone.
        fillTable(path, 1000);
        leaveAsOlderBuild(path, {70000, 70001, 70002});
        ASSERT_TRUE(std::filesystem::exists(path + "-wal"));
        // Damage one page of early rows in the file itself; the log holds the pages of the
        // newest rows.
        std::string bytes = contentOf(path);
        ASSERT_GT(bytes.size(), 4u * 4096);
        for (size_t i = 2 * 4096 + 8; i < 3 * 4096; i += 7) {
            bytes[i] = static_cast<char>(0xa5);
        }
        writeFile(path, bytes);
        if (!logCanMove) {
            // A folder under each name the log could be given in the next few seconds.
            const std::time_t now = std::time(nullptr);
            for (int s = 0; s < 10; ++s) {
                const std::time_t when = now + s;
                std::tm utc{};
                gmtime_r(&when, &utc);
                char stamp[32];
                std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
                const std::string taken = path + ".damaged-" + stamp + "-wal";
                std::filesystem::create_directories(taken + "/taken");
            }
        }

        const KeepResult result = keepGame(path, game(800));
        EXPECT_EQ(result.problem.find('\n'), std::string::npos);
        std::vector<std::string> aside;
        for (const std::string& name : filesStartingWith(dir, "scores.db.damaged-")) {
            if (!std::filesystem::is_directory(dir + "/" + name) &&
                name.substr(name.size() - 4) != "-wal" && name.substr(name.size() - 4) != "-shm") {
                aside.push_back(name);
            }
        }
        const std::multiset<int64_t> newest{70000, 70001, 70002};
        if (logCanMove) {
            EXPECT_TRUE(result.kept);
            EXPECT_NE(result.problem.find("set aside as"), std::string::npos) << result.problem;
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(scoresPast(dir + "/" + aside[0], 1000), newest);
            EXPECT_EQ(scoresIn(path), std::multiset<int64_t>{800});
        } else {
            EXPECT_FALSE(result.kept);
            EXPECT_NE(result.problem.find("cannot be set aside"), std::string::npos)
                << result.problem;
            EXPECT_TRUE(aside.empty());
            EXPECT_EQ(scoresPast(path, 1000), newest);
        }
    }
}

// Another program holds the table's write lock: a call that may not wait returns at once,
// without sleeping on the lock, with `busy` set and the earlier best read beside the lock.
TEST(History, ALockedTableIsBusyAndStillTellsTheBest) {
    const std::string dir = freshFolder("locked");
    const std::string path = dir + "/scores.db";
    ASSERT_TRUE(keepGame(path, game(1200)).kept);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    takeSleepCount();
    const KeepResult locked = keepGame(path, game(400), 0);
    EXPECT_EQ(takeSleepCount(), 0);
    useRealFileLayer();
    EXPECT_FALSE(locked.kept);
    EXPECT_TRUE(locked.busy);
    EXPECT_TRUE(locked.earlier.known);
    EXPECT_EQ(locked.earlier.best, 1200);

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    const KeepResult free = keepGame(path, game(400), 0);
    EXPECT_TRUE(free.kept);
    EXPECT_FALSE(free.busy);
    EXPECT_EQ(scoresIn(path), (std::multiset<int64_t>{1200, 400}));
}

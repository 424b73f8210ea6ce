// Replays kept in the game history: a history from before replays keeps every row and gains
// them, and the history keeps the recordings of the best games and of the last one, never fewer.
#include "history/HistoryRows.h"
#include "support/FreshFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

std::string freshTable(const std::string& name) {
    return freshFolder("replays-" + name) + "/scores.db";
}

void runSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
    sqlite3_free(error);
    sqlite3_close(db);
}

// Each row as text, straight from SQLite: id, score, ended_at, seconds, ink, and the replay's
// bytes or "-".
std::vector<std::string> rowsOf(const std::string& path, bool withReplay) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = std::string("SELECT id, score, ended_at, seconds, ink") +
                            (withReplay ? ", ifnull(CAST(replay AS TEXT), '-')" : ", '-'") +
                            " FROM games ORDER BY id";
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::string row;
        for (int i = 0; i < 6; ++i) {
            row += reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            row += i < 5 ? " " : "";
        }
        rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

int userVersionOf(const std::string& path) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    int version = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        version = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return version;
}

FinishedGame gameWithReplay(int32_t score, int64_t endedAt, const std::string& replay) {
    FinishedGame game;
    game.points = score;
    game.endedAt = endedAt;
    game.seconds = 40;
    game.ink = 500;
    game.replay.assign(replay.begin(), replay.end());
    return game;
}

TEST(ReplayKeeping, ATableFromBeforeReplaysKeepsEveryRowAndGainsThem) {
    const std::string path = freshTable("version-1");
    // A table as the game wrote it before replays were kept.
    runSql(path, "CREATE TABLE games (id INTEGER PRIMARY KEY, score INTEGER NOT NULL, ended_at "
                 "INTEGER NOT NULL, seconds REAL NOT NULL, ink REAL NOT NULL);"
                 "PRAGMA application_id = 1515345486; PRAGMA user_version = 1;"
                 "INSERT INTO games (score, ended_at, seconds, ink) VALUES"
                 " (400, 1700000000, 31.5, 250), (1200, 1700000100, 80.25, 900),"
                 " (0, 1700000200, 3, 0)");
    const std::vector<std::string> before = rowsOf(path, false);

    // Read as it is: listed, no replay, and not changed.
    const BestGames listed = bestGames(path, 10);
    EXPECT_EQ(listed.problem, "");
    ASSERT_EQ(listed.games.size(), 3u);
    EXPECT_EQ(listed.games[0].points, 1200);
    EXPECT_FALSE(listed.games[0].hasReplay);
    EXPECT_EQ(userVersionOf(path), 1);
    EXPECT_TRUE(keptReplays(path, 0).games.empty());

    // The next game moves it on, in its own transaction, with every row kept.
    const KeepResult result = keepGame(path, gameWithReplay(800, 1700000300, "game four"));
    EXPECT_TRUE(result.kept);
    EXPECT_EQ(result.problem, "");
    EXPECT_EQ(result.earlier.best, 1200);
    EXPECT_EQ(userVersionOf(path), 2);
    std::vector<std::string> after = rowsOf(path, true);
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after.back(), "4 800 1700000300 40.0 500.0 game four");
    after.pop_back();
    EXPECT_EQ(after, before);

    const KeptReplays kept = keptReplays(path, 0);
    EXPECT_EQ(kept.problem, "");
    ASSERT_EQ(kept.games.size(), 1u);
    EXPECT_EQ(kept.games[0].rank, 2); // after the 1200
    EXPECT_EQ(std::string(kept.games[0].game.replay.begin(), kept.games[0].game.replay.end()),
              "game four");
    const BestGames listedAfter = bestGames(path, 10);
    ASSERT_EQ(listedAfter.games.size(), 4u);
    for (size_t i = 0; i < listedAfter.games.size(); ++i) {
        EXPECT_EQ(listedAfter.games[i].hasReplay, i == 1) << "rank " << i + 1;
    }
}

// Thirty games of random scores: after each, the recordings kept are exactly those of the ten
// best games and of the last game, every row stays, and a rank finds its game's recording.
TEST(ReplayKeeping, KeepsTheRecordingsOfTheTenBestAndOfTheLastGame) {
    const std::string path = freshTable("best-and-last");
    std::mt19937 random(20);
    struct Played {
        int id;
        int32_t points;
        int64_t endedAt;
    };
    std::vector<Played> played;
    for (int i = 1; i <= 30; ++i) {
        const int32_t score = static_cast<int32_t>(random() % 8) * 200;
        const int64_t endedAt = 1700000000 + i;
        ASSERT_TRUE(
            keepGame(path, gameWithReplay(score, endedAt, "replay " + std::to_string(i))).kept);
        played.push_back({i, score, endedAt});

        // The listing's order: best first, ties by the earlier game.
        std::vector<Played> ranked = played;
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const Played& a, const Played& b) { return a.points > b.points; });
        std::set<int> keep = {i};
        for (size_t r = 0; r < ranked.size() && r < static_cast<size_t>(bestReplaysKept); ++r) {
            keep.insert(ranked[r].id);
        }
        const KeptReplays kept = keptReplays(path, 0);
        ASSERT_EQ(kept.problem, "");
        std::set<int> found;
        for (const RankedReplay& k : kept.games) {
            const std::string bytes(k.game.replay.begin(), k.game.replay.end());
            const int id = std::stoi(bytes.substr(7));
            found.insert(id);
            EXPECT_EQ(ranked[k.rank - 1].id, id) << "rank " << k.rank;
            // The same game by its rank alone.
            const KeptReplays one = keptReplays(path, k.rank);
            ASSERT_EQ(one.games.size(), 1u);
            EXPECT_EQ(one.games[0].game.replay, k.game.replay);
        }
        EXPECT_EQ(found, keep) << "after game " << i;
        EXPECT_EQ(rowsOf(path, false).size(), static_cast<size_t>(i));
    }
    // A rank past the last game, and a game whose recording was dropped, have none.
    EXPECT_TRUE(keptReplays(path, 31).games.empty());
}

} // namespace

// The write at game over: GameKeeper::gameEnded as the first game-over frame runs it (the
// table's path, the folder, opening the file, checking it, reading the best earlier score,
// adding the row and the synced commit), on a table that already holds a run's worth of games
// and on one that holds years of them. Target: under 20 ms.
#include "app/GameKeeper.h"
#include "app/LiveWorld.h"
#include "play/WorldState.h"
#include "text/Score.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <sqlite3.h>
#include <string>

namespace {

// A table of `games` earlier games under a data folder of its own, made in one transaction.
std::string tableWith(int games) {
    const std::string home = std::string(ZORVANE_BENCH_TMP) + "/scores-" + std::to_string(games);
    std::filesystem::remove_all(home);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    GameKeeper* keeper = GameKeeper::instance();
    keeper->done = false;
    keeper->gameEnded(liveWorld()); // makes the folder and the table
    const std::string path = home + "/zorvane/scores.db";
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    const std::string sql = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                            "WHERE i < " +
                            std::to_string(games) +
                            ") INSERT INTO games (score, ended_at, seconds, ink) "
                            "SELECT 200 * (i % 50), 1700000000 + i, 40, 600 FROM n";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return home;
}

void GameOverWrite(benchmark::State& state) {
    tableWith(static_cast<int>(state.range(0)));
    GameKeeper* keeper = GameKeeper::instance();
    World& world = liveWorld();
    world.points = 1400;
    for (auto _ : state) {
        keeper->done = false;
        keeper->gameEnded(world);
    }
    state.SetLabel(keeper->standing.known ? "target < 20 ms" : "the table was not written");
    if (!keeper->standing.known) {
        state.SkipWithError("the game history could not be written");
    }
}
BENCHMARK(GameOverWrite)
    ->ArgName("earlier_games")
    ->Arg(10)
    ->Arg(10000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

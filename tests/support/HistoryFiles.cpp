/*
 * Reads and prepares score databases through SQLite itself, and takes files as raw bytes.
 * scoresInHistory works on a temporary copy that it deletes again, while leaveAsOlderBuild changes
 * the database in place. The byte helpers report no errors.
 */
#include "support/HistoryFiles.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

std::vector<int64_t> scoresInHistory(const std::string& path) {
    const std::string copy = path + ".scores-copy";
    // copy_file throws when its target exists, so leftovers of a run that broke off go first.
    std::filesystem::remove(copy);
    std::filesystem::remove(copy + "-wal");
    std::filesystem::copy_file(path, copy);
    // A log is the file's own only when its header says it keeps one; SQLite would read any.
    const std::string header = bytesOf(path).substr(0, 20);
    // Byte 18 is the header's write version, 2 for a write-ahead log. A file under 20 bytes has no
    // full header and is copied without a log.
    if (header.size() == 20 && header[18] == 2 && std::filesystem::exists(path + "-wal")) {
        std::filesystem::copy_file(path + "-wal", copy + "-wal");
    }
    std::vector<int64_t> scores;
    sqlite3* db = nullptr;
    // Opened for writing because SQLite makes a shared-memory file to read the log and may fold
    // the log in on close.
    EXPECT_EQ(sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT score FROM games", -1, &stmt, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    // After a failed prepare stmt is null; the step then returns an error and the loop ends with
    // no scores.
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        scores.push_back(sqlite3_column_int64(stmt, 0));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    for (const char* end : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::remove(copy + end);
    }
    // The query sets no order. Sorting lets tests compare whole lists; equal scores all stay.
    std::sort(scores.begin(), scores.end());
    return scores;
}

void leaveAsOlderBuild(const std::string& path, const std::vector<int32_t>& inLog) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // An older build never folded its log in on close.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // WAL mode is stored in the file itself. With automatic checkpoints off, the inserts below
    // stay in the log however many there are.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    for (const int32_t score : inLog) {
        const std::string insert = "INSERT INTO games (score, ended_at, seconds, ink) VALUES (" +
                                   std::to_string(score) + ", 1700000500, 20, 200)";
        // Each insert is a transaction of its own, so each game is committed to the log
        // separately.
        ASSERT_EQ(sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_close(db);
}

std::map<std::string, std::string> folderBytes(const std::string& folder) {
    std::map<std::string, std::string> files;
    // A folder that cannot be opened gives an empty map, like an empty folder.
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            struct stat st;
            // lstat does not follow links, so a link to a regular file is listed as not regular.
            if (lstat((folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
                files[name] = bytesOf(folder + "/" + name);
            } else if (name != "." && name != "..") {
                files[name] = "(not a regular file)";
            }
        }
        closedir(dir);
    }
    return files;
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, like an empty file.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

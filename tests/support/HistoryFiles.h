#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Histories made the way the game and its older builds made them, and what a folder holds, for
// the history's tests. Straight SQLite, never the code under test, except where it says so.

// Every score in the history at `path` (with its log when its header says it keeps one), read
// from a copy so that nothing beside the file changes.
std::vector<int64_t> scoresInHistory(const std::string& path);

// Turns the history at `path` into one as an older build of the game left it: kept with a
// write-ahead log, the games scored `inLog` only in the log beside the file, as a game that
// ended a moment before left them.
void leaveAsOlderBuild(const std::string& path, const std::vector<int32_t>& inLog);

// Every file in `folder` (not below it) with its bytes.
std::map<std::string, std::string> folderBytes(const std::string& folder);

std::string bytesOf(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);

#pragma once
#include <string>
#include <vector>

// The game reads its pictures, font and sounds through paths relative to the working folder
// ("./images/...", "./fonts/...", "./audio/...", named in files/GameData.h). So that it starts
// from any folder, start-up picks the folder that holds them and makes it the working folder
// before anything loads.

// The three folders of game data that a data folder holds.
extern const char* const gameDataSubfolders[3];

// Those three folders named for a player: "images/, fonts/ and audio/".
std::string gameDataSubfolderNames();

// The folders tried, in order: the working folder, the folder of the executable, the installed
// data folder. A folder that cannot be named (a deleted working folder) is left out.
std::vector<std::string> dataFolderCandidates();

// Whether folder is the game's: it holds images/, fonts/ or audio/. A folder with only some of
// them is still taken, so what it lacks shows the way start-up reports it (a white picture, a
// silent sound, the font's error line) instead of data taken from another folder.
bool holdsGameData(const std::string& folder);

// The first of candidates that holds the game's data, or "" when none does.
std::string firstFolderWithData(const std::vector<std::string>& candidates);

// Makes the first candidate that holds the game's data the working folder. Returns "" when it
// did, else one line that says what is missing and names every folder tried.
std::string enterDataFolder(const std::vector<std::string>& candidates);

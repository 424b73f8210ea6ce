#pragma once

// The game's data lies in three folders, which start-up finds and makes the working folder
// (app/DataFolder.h); every file in them is loaded by its path relative to that folder. Macros,
// so that each path is one literal at compile time.
#define IMAGES_FOLDER "images"
#define FONTS_FOLDER "fonts"
#define AUDIO_FOLDER "audio"

// A data file's path as the game loads it: DATA_FILE(IMAGES_FOLDER, "player.tga") is
// "./images/player.tga".
#define DATA_FILE(folder, file) "./" folder "/" file

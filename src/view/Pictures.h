#pragma once
#include "files/GameData.h"

// The seven pictures, numbered in the order of Pictures.def.
enum class Picture : int {
#define PICTURE(id, file) id,
#include "view/Pictures.def"
#undef PICTURE
};

constexpr int pictureCount = 0
#define PICTURE(id, file) +1
#include "view/Pictures.def"
#undef PICTURE
    ;

// Each picture's file name in the game's images folder, by Picture.
constexpr const char* pictureFiles[pictureCount] = {
#define PICTURE(id, file) file,
#include "view/Pictures.def"
#undef PICTURE
};

// Each picture's path as the game loads it, relative to the working directory, by Picture.
constexpr const char* picturePaths[pictureCount] = {
#define PICTURE(id, file) DATA_FILE(IMAGES_FOLDER, file),
#include "view/Pictures.def"
#undef PICTURE
};

constexpr const char* picturePath(Picture picture) {
    return picturePaths[static_cast<int>(picture)];
}

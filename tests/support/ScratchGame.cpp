/*
 * Creates a fresh folder with the game's subfolders, which tests fill with generated pictures or
 * links to built files. Entering it changes the working folder of the whole process, and nothing
 * here changes it back.
 */
#include "support/ScratchGame.h"

#include "support/FreshFolder.h"
#include "support/TgaFiles.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

ScratchGame::ScratchGame(const std::string& name) : root(freshFolder(name)) {
    for (const char* folder : {"images", "fonts", "audio"}) {
        std::filesystem::create_directories(root + "/" + folder);
    }
}

void ScratchGame::writePicture(const std::string& file, uint32_t topRgba, uint32_t bottomRgba,
                               int width, int height) const {
    // Stored bottom row first, as most Targa files are.
    TgaBytes tga =
        TgaBytes::header(2, static_cast<uint16_t>(width), static_cast<uint16_t>(height), 32, false);
    for (int row = height - 1; row >= 0; --row) {
        // Rows count from the top: at height 8, rows 7 to 4 are written first in the bottom
        // colour, then 3 to 0 in the top one.
        const uint32_t c = row < height / 2 ? topRgba : bottomRgba;
        for (int col = 0; col < width; ++col) {
            // The top byte goes first: 0x11223344 is passed as 0x11, 0x22, 0x33, 0x44.
            tga.bgra(static_cast<uint8_t>(c >> 24), static_cast<uint8_t>(c >> 16),
                     static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c));
        }
    }
    std::ofstream out(root + "/images/" + file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(tga.bytes.data()),
              static_cast<std::streamsize>(tga.bytes.size()));
}

bool ScratchGame::linkFromGame(const std::string& path) const {
    // symlink makes no folders and replaces nothing, and it succeeds even when the target does not
    // exist.
    return symlink((std::string(ZORVANE_GAME_DIR) + "/" + path).c_str(),
                   (root + "/" + path).c_str()) == 0;
}

void ScratchGame::enter() const {
    std::filesystem::current_path(root);
}

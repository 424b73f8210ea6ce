#pragma once
#include <cstdint>
#include <string>

// A scratch folder laid out like the game's: images/, fonts/ and audio/ beside each other.
// Tests that load the game's fixed "./images/..." paths build one and make it the working
// folder.
struct ScratchGame {
    std::string root;

    explicit ScratchGame(const std::string& name);
    // Writes a solid 32-bit picture under images/: the top half in one colour, the bottom half
    // in another, so an upside-down picture shows.
    void writePicture(const std::string& file, uint32_t topRgba, uint32_t bottomRgba, int width = 8,
                      int height = 8) const;
    // Links the built game's file at `path` (e.g. "fonts/Cookies.ttf") into the same place
    // here; false when the link cannot be made.
    bool linkFromGame(const std::string& path) const;
    // Makes root the working folder.
    void enter() const;
};

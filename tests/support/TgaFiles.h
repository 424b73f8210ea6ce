#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Builds small Targa files byte by byte, for fixtures.
struct TgaBytes {
    std::vector<uint8_t> bytes;

    // The 18-byte header. topRowFirst sets descriptor bit 5.
    static TgaBytes header(uint8_t type, uint16_t width, uint16_t height, uint8_t depth,
                           bool topRowFirst, uint8_t idLength = 0, uint8_t colourMapType = 0,
                           uint16_t colourMapLength = 0, uint8_t colourMapDepth = 0);
    TgaBytes& add(std::initializer_list<uint8_t> more);
    TgaBytes& repeat(uint8_t value, size_t count);
    // A pixel as the file stores it: blue, green, red (and alpha at 32 bits).
    TgaBytes& bgr(uint8_t r, uint8_t g, uint8_t b);
    TgaBytes& bgra(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
};

// The whole content of a file, or "" when it cannot be read.
std::string readWholeFile(const std::string& path);

// Writes bytes to a file of that name in a fresh folder of the program's own and returns its
// path; the same name again writes over it.
std::string writeScratchFile(const std::string& name, const std::vector<uint8_t>& bytes);

// Writes a picture as a Targa file in the plain form the game reads: true colour, no image
// ID, no colour map, either raw (type 2) or run-length encoded (type 10).
#pragma once

#include "Canvas.h"

#include <string>

struct TgaLayout {
    bool runLength = false; // type 10 instead of type 2
    bool withAlpha = false; // 32 bits per pixel (BGRA) instead of 24 (BGR)
    bool topFirst = false;  // descriptor bit 5: rows stored from the top instead of the bottom
};

// Returns false when the file cannot be written.
bool writeTga(const std::string& path, const Canvas& canvas, const TgaLayout& layout);

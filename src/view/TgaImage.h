#pragma once
#include <cstdint>

// One Targa picture read into memory: the file's header fields, the size and depth, and the
// decoded pixels with the top row first. Reads uncompressed true-colour and grey pictures and
// run-length true-colour pictures of 8, 24 or 32 bits (run-length only at 24 and 32 bits).
// 24- and 32-bit pictures decode to RGBA; 8-bit pictures keep one byte a pixel.
struct TgaImage {
    // Copies of the 18 header bytes, as they stand in the file.
    uint8_t idLength = 0;
    uint8_t colourMapType = 0;
    uint8_t imageType = 0;
    int16_t colourMapStart = 0;
    int16_t colourMapLength = 0;
    uint8_t colourMapDepth = 0;
    int16_t xOrigin = 0;
    int16_t yOrigin = 0;
    int16_t fileWidth = 0;
    int16_t fileHeight = 0;
    uint8_t pixelDepth = 0;
    uint8_t descriptor = 0;

    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 0;          // of the decoded buffer: 8, or 32 for RGBA
    uint8_t* pixels = nullptr; // owned; width x height pixels, top row first

    TgaImage() = default;
    TgaImage(const TgaImage&) = delete;
    TgaImage& operator=(const TgaImage&) = delete;
    ~TgaImage() { freePixels(); }

    // Reads the picture at path. Returns -1 on success and 0 on failure (file missing,
    // unsupported type or depth, negative or oversized dimensions, out of memory). A record
    // that already holds pixels returns -1 at once and reads nothing. Bytes missing at the end
    // of a truncated file read as 255.
    int32_t load(const char* path);

    // Releases the pixels. Returns -1 if there were pixels, 0 if there were none.
    int32_t freePixels();
};

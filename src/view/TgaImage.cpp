#include "view/TgaImage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace {

constexpr uint8_t typeTrueColour = 2;
constexpr uint8_t typeGrey = 3;
constexpr uint8_t typeRunLength = 10;
constexpr uint8_t topRowFirstBit = 0x20;

// One byte of the file; a byte past the end reads as 255.
inline uint8_t readByte(FILE* file) {
    const int c = getc_unlocked(file);
    return c == EOF ? 255 : static_cast<uint8_t>(c);
}

inline int16_t readWord(FILE* file) {
    const int low = readByte(file);
    const int high = readByte(file);
    return static_cast<int16_t>(static_cast<uint16_t>(low + 256 * high));
}

// One true-colour pixel of the file (blue, green, red and, at 32 bits, alpha) as RGBA.
inline void readColour(FILE* file, int depth, uint8_t* out) {
    const uint8_t b = readByte(file);
    const uint8_t g = readByte(file);
    const uint8_t r = readByte(file);
    const uint8_t a = depth == 32 ? readByte(file) : 255;
    out[0] = r;
    out[1] = g;
    out[2] = b;
    out[3] = a;
}

bool isSupported(uint8_t type, uint8_t depth) {
    const bool knownType = type == typeTrueColour || type == typeGrey || type == typeRunLength;
    const bool knownDepth = depth == 8 || depth == 24 || depth == 32;
    // Run-length pictures decode to 4-byte pixels; an 8-bit one has no sensible reading.
    return knownType && knownDepth && !(type == typeRunLength && depth == 8);
}

// The image ID field and any colour map stand between the header and the pixels.
void skipToPixels(FILE* file, const TgaImage& image) {
    long skip = image.idLength;
    if (image.colourMapType != 0) {
        const long entries = static_cast<uint16_t>(image.colourMapLength);
        skip += entries * ((image.colourMapDepth + 7) / 8);
    }
    for (long i = 0; i < skip; ++i) {
        readByte(file);
    }
}

// Once the file has ended, every byte still to be read is 255, and so is every pixel those bytes
// make: raw bytes are 255, and a missing packet byte is a run of 128 of colour (255, 255, 255,
// 255). The rest of the buffer is then filled at once, so a tiny file that claims a big picture
// costs one fill instead of a byte read for every pixel.
bool fillAfterEnd(FILE* file, uint8_t* rest, int64_t byteCount) {
    if (!std::feof(file)) {
        return false;
    }
    std::memset(rest, 255, static_cast<size_t>(byteCount));
    return true;
}

// Reads row by row, so that the end of the file is noticed within one row of it.
void decodeUncompressed(FILE* file, int depth, int width, int height, uint8_t* out) {
    const int bytesPerPixel = depth == 8 ? 1 : 4;
    const int64_t rowBytes = int64_t{width} * bytesPerPixel;
    for (int64_t row = 0; row < height; ++row) {
        uint8_t* dest = out + row * rowBytes;
        if (fillAfterEnd(file, dest, rowBytes * (height - row))) {
            return;
        }
        for (int x = 0; x < width; ++x) {
            if (depth == 8) {
                dest[x] = readByte(file);
            } else {
                readColour(file, depth, dest + 4 * x);
            }
        }
    }
}

// Packets count pixels across the whole picture, so they may cross row ends. A packet that
// runs past the last pixel is clipped there.
void decodeRunLength(FILE* file, int depth, int64_t pixelCount, uint8_t* out) {
    int64_t written = 0;
    while (written < pixelCount) {
        uint8_t* dest = out + 4 * written;
        if (fillAfterEnd(file, dest, 4 * (pixelCount - written))) {
            return;
        }
        const uint8_t packet = readByte(file);
        const int64_t count = std::min<int64_t>((packet & 0x7F) + 1, pixelCount - written);
        if (packet & 0x80) {
            uint8_t colour[4];
            readColour(file, depth, colour);
            for (int64_t i = 0; i < count; ++i) {
                std::copy(colour, colour + 4, dest + 4 * i);
            }
        } else {
            for (int64_t i = 0; i < count; ++i) {
                readColour(file, depth, dest + 4 * i);
            }
        }
        written += count;
    }
}

void flipRows(uint8_t* pixels, int width, int height, int bytesPerPixel) {
    const size_t rowBytes = static_cast<size_t>(width) * bytesPerPixel;
    if (rowBytes == 0) {
        return; // no pixels to move, and no spare row to hold them
    }
    std::vector<uint8_t> spare(rowBytes);
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t* upper = pixels + rowBytes * top;
        uint8_t* lower = pixels + rowBytes * bottom;
        std::memcpy(spare.data(), upper, rowBytes);
        std::memcpy(upper, lower, rowBytes);
        std::memcpy(lower, spare.data(), rowBytes);
    }
}

} // namespace

int32_t TgaImage::load(const char* path) {
    if (pixels != nullptr) {
        return -1;
    }
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return 0;
    }

    idLength = readByte(file);
    colourMapType = readByte(file);
    imageType = readByte(file);
    colourMapStart = readWord(file);
    colourMapLength = readWord(file);
    colourMapDepth = readByte(file);
    xOrigin = readWord(file);
    yOrigin = readWord(file);
    fileWidth = readWord(file);
    fileHeight = readWord(file);
    pixelDepth = readByte(file);
    descriptor = readByte(file);

    const int bytesPerPixel = pixelDepth == 8 ? 1 : 4;
    const int64_t pixelCount = static_cast<int64_t>(fileWidth) * fileHeight;
    const int64_t byteCount = pixelCount * bytesPerPixel;
    // Fields of 32768 and more read as negative; byte counts past 2^31 are refused before
    // anything is allocated.
    if (!isSupported(imageType, pixelDepth) || fileWidth < 0 || fileHeight < 0 ||
        byteCount > std::numeric_limits<int32_t>::max()) {
        std::fclose(file);
        return 0;
    }

    uint8_t* buffer = new (std::nothrow) uint8_t[static_cast<size_t>(byteCount)];
    if (buffer == nullptr) {
        std::fclose(file);
        return 0;
    }

    skipToPixels(file, *this);
    if (imageType == typeRunLength) {
        decodeRunLength(file, pixelDepth, pixelCount, buffer);
    } else {
        decodeUncompressed(file, pixelDepth, fileWidth, fileHeight, buffer);
    }
    std::fclose(file);

    width = fileWidth;
    height = fileHeight;
    bits = pixelDepth == 8 ? 8 : 32;
    pixels = buffer;
    // Files without the top-row-first bit store the bottom row first.
    if ((descriptor & topRowFirstBit) == 0) {
        flipRows(pixels, width, height, bytesPerPixel);
    }
    return -1;
}

int32_t TgaImage::freePixels() {
    if (pixels == nullptr) {
        return 0;
    }
    delete[] pixels;
    pixels = nullptr;
    return -1;
}

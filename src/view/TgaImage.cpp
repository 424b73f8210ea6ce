#include "view/TgaImage.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>

namespace {

constexpr uint8_t typeTrueColour = 2;
constexpr uint8_t typeGrey = 3;
constexpr uint8_t typeRunLength = 10;
constexpr uint8_t topRowFirstBit = 0x20;
// The stream's buffer. The default of one file-system block makes a kernel call per 4 KiB of a
// picture; a larger one reads a 3 MB picture in few calls, byte by byte all the same.
constexpr size_t streamBufferBytes = 64 * 1024;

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

void decodeUncompressed(FILE* file, int depth, int64_t pixelCount, uint8_t* out) {
    if (depth == 8) {
        for (int64_t i = 0; i < pixelCount; ++i) {
            out[i] = readByte(file);
        }
        return;
    }
    for (int64_t i = 0; i < pixelCount; ++i) {
        readColour(file, depth, out + 4 * i);
    }
}

// Packets count pixels across the whole picture, so they may cross row ends. A packet that
// runs past the last pixel is clipped there.
void decodeRunLength(FILE* file, int depth, int64_t pixelCount, uint8_t* out) {
    int64_t written = 0;
    while (written < pixelCount) {
        const uint8_t packet = readByte(file);
        const int64_t count = std::min<int64_t>((packet & 0x7F) + 1, pixelCount - written);
        uint8_t* dest = out + 4 * written;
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
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(pixels + rowBytes * top, pixels + rowBytes * (top + 1),
                         pixels + rowBytes * bottom);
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
    // Every path below closes the file before returning, so the buffer outlives the stream.
    const std::unique_ptr<char[]> streamBuffer(new (std::nothrow) char[streamBufferBytes]);
    if (streamBuffer != nullptr) {
        std::setvbuf(file, streamBuffer.get(), _IOFBF, streamBufferBytes);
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
        decodeUncompressed(file, pixelDepth, pixelCount, buffer);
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

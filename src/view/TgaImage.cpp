#include "view/TgaImage.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// One true-colour pixel of the file (blue, green, red and, at 32 bits, alpha) as RGBA, stored
// in one write.
template <int Depth> inline void readColour(FILE* file, uint8_t* out) {
    const uint8_t b = readByte(file);
    const uint8_t g = readByte(file);
    const uint8_t r = readByte(file);
    const uint8_t a = Depth == 32 ? readByte(file) : 255;
    const uint8_t rgba[4] = {r, g, b, a};
    std::memcpy(out, rgba, 4);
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

// Where the file's rows go. The result starts with the picture's top row, so a file that
// stores the bottom row first is written from the buffer's last row upwards: the rows land in
// place, and the picture needs no second pass to turn it over.
struct RowOrder {
    uint8_t* first; // the buffer row that receives the file's first row
    ptrdiff_t step; // bytes from one file row's place to the next one's
    int width;
    int height;

    RowOrder(uint8_t* buffer, int w, int h, int bytesPerPixel, bool topRowFirst)
        : first(buffer), step(static_cast<ptrdiff_t>(w) * bytesPerPixel), width(w), height(h) {
        if (!topRowFirst && h > 0) {
            first = buffer + step * (h - 1);
            step = -step;
        }
    }

    // Once the file has ended every byte still to be read is 255, and so is every pixel those
    // bytes make (a missing packet byte is a run of 128 of colour 255, 255, 255, 255). Fills
    // the rest of the picture at once, from pixel x of file row y on, so that a tiny file that
    // claims a big picture costs a fill instead of a byte read for every pixel.
    void fillRestWhite(uint8_t* row, int y, int x, int bytesPerPixel) const {
        const size_t rowBytes = static_cast<size_t>(width) * bytesPerPixel;
        std::memset(row + static_cast<size_t>(x) * bytesPerPixel, 255,
                    rowBytes - static_cast<size_t>(x) * bytesPerPixel);
        for (++y; y < height; ++y) {
            row += step;
            std::memset(row, 255, rowBytes);
        }
    }
};

// One uncompressed row of the file as the buffer stores it: the file's bytes as they are for
// grey, RGBA for true colour.
template <int Depth> void convertRow(const uint8_t* in, uint8_t* out, int width) {
    if (Depth == 8) {
        std::memcpy(out, in, static_cast<size_t>(width));
        return;
    }
    for (int x = 0; x < width; ++x, in += Depth / 8, out += 4) {
        // Four bytes at once: blue, green, red and alpha (or, at 24 bits, the next pixel's
        // blue, which the row buffer's spare byte covers at the row's end).
        uint32_t bgra;
        std::memcpy(&bgra, in, 4);
        // Shifted up a byte and reversed, blue, green, red become red, green, blue.
        const uint32_t alpha = Depth == 32 ? (bgra & 0xFF000000u) : 0xFF000000u;
        const uint32_t rgba = __builtin_bswap32(bgra << 8) | alpha;
        std::memcpy(out, &rgba, 4);
    }
}

// Uncompressed pictures are read a whole row at a time and converted in place of the byte by
// byte read: one library call a row instead of one per byte. False when there is no memory for
// the row.
template <int Depth> bool decodeUncompressed(FILE* file, const RowOrder& rows) {
    constexpr int bytesIn = Depth / 8;
    constexpr int bytesOut = Depth == 8 ? 1 : 4;
    const size_t rowBytes = static_cast<size_t>(rows.width) * bytesIn;
    // One spare byte: a 24-bit pixel is read as four bytes.
    const std::unique_ptr<uint8_t[]> fileRow(new (std::nothrow) uint8_t[rowBytes + 1]);
    if (fileRow == nullptr) {
        return false;
    }
    uint8_t* row = rows.first;
    for (int y = 0; y < rows.height; ++y) {
        if (std::feof(file)) {
            rows.fillRestWhite(row, y, 0, bytesOut);
            return true;
        }
        const size_t got = std::fread(fileRow.get(), 1, rowBytes, file);
        // Bytes past the end of the file read as 255.
        std::memset(fileRow.get() + got, 255, rowBytes + 1 - got);
        convertRow<Depth>(fileRow.get(), row, rows.width);
        if (y + 1 < rows.height) {
            row += rows.step;
        }
    }
    return true;
}

// Packets count pixels across the whole picture, so they may cross row ends. A packet that
// runs past the last pixel is clipped there.
template <int Depth> void decodeRunLength(FILE* file, const RowOrder& rows) {
    if (rows.width == 0 || rows.height == 0) {
        return;
    }
    uint8_t* row = rows.first;
    int x = 0;
    int y = 0;
    // Moves on to the next row once the current one is full; false past the last row.
    const auto rowDone = [&] {
        x = 0;
        if (++y == rows.height) {
            return false;
        }
        row += rows.step;
        return true;
    };
    for (;;) {
        if (std::feof(file)) {
            rows.fillRestWhite(row, y, x, 4);
            return;
        }
        const uint8_t packet = readByte(file);
        int count = (packet & 0x7F) + 1;
        if (packet & 0x80) {
            uint8_t colour[4];
            readColour<Depth>(file, colour);
            while (count > 0) {
                const int n = std::min(count, rows.width - x);
                for (uint8_t *out = row + 4 * x, *end = out + 4 * n; out != end; out += 4) {
                    std::memcpy(out, colour, 4);
                }
                x += n;
                count -= n;
                if (x == rows.width && !rowDone()) {
                    return;
                }
            }
        } else {
            for (; count > 0; --count) {
                readColour<Depth>(file, row + 4 * x);
                if (++x == rows.width && !rowDone()) {
                    return;
                }
            }
        }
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

    uint8_t* buffer =
        static_cast<uint8_t*>(std::malloc(byteCount == 0 ? 1 : static_cast<size_t>(byteCount)));
    if (buffer == nullptr) {
        std::fclose(file);
        return 0;
    }

    skipToPixels(file, *this);
    // Files without the top-row-first bit store the bottom row first.
    const RowOrder rows(buffer, fileWidth, fileHeight, bytesPerPixel,
                        (descriptor & topRowFirstBit) != 0);
    bool decoded = true;
    if (imageType == typeRunLength) {
        if (pixelDepth == 32) {
            decodeRunLength<32>(file, rows);
        } else {
            decodeRunLength<24>(file, rows);
        }
    } else if (pixelDepth == 8) {
        decoded = decodeUncompressed<8>(file, rows);
    } else if (pixelDepth == 32) {
        decoded = decodeUncompressed<32>(file, rows);
    } else {
        decoded = decodeUncompressed<24>(file, rows);
    }
    std::fclose(file);
    if (!decoded) {
        std::free(buffer);
        return 0;
    }

    width = fileWidth;
    height = fileHeight;
    bits = pixelDepth == 8 ? 8 : 32;
    pixels = buffer;
    return -1;
}

int32_t TgaImage::freePixels() {
    if (pixels == nullptr) {
        return 0;
    }
    std::free(pixels);
    pixels = nullptr;
    return -1;
}

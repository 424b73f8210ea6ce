#include "TgaWriter.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void putShort(Bytes& out, int v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// The file's pixels in storage order, `size` bytes each: BGR, or BGRA with alpha.
Bytes filePixels(const Canvas& canvas, const TgaLayout& layout, size_t size) {
    Bytes rgba = canvas.toRgba8();
    Bytes pixels;
    pixels.reserve(static_cast<size_t>(canvas.width) * canvas.height * size);
    for (int row = 0; row < canvas.height; ++row) {
        int y = layout.topFirst ? row : canvas.height - 1 - row;
        for (int x = 0; x < canvas.width; ++x) {
            const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * canvas.width + x) * 4];
            pixels.insert(pixels.end(), {p[2], p[1], p[0]});
            if (size == 4)
                pixels.push_back(p[3]);
        }
    }
    return pixels;
}

// Run-length packets: two to 128 equal pixels in a row become one run packet; the rest
// goes out in raw packets of up to 128 pixels. Packets may cross row ends.
void encodeRuns(Bytes& out, const Bytes& pixels, size_t size) {
    size_t n = pixels.size() / size;
    auto same = [&](size_t a, size_t b) {
        return std::memcmp(&pixels[a * size], &pixels[b * size], size) == 0;
    };
    auto copy = [&](size_t first, size_t count) {
        out.insert(out.end(), pixels.begin() + first * size,
                   pixels.begin() + (first + count) * size);
    };
    size_t i = 0;
    while (i < n) {
        size_t run = 1;
        while (i + run < n && run < 128 && same(i + run, i))
            ++run;
        if (run >= 2) {
            out.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
            copy(i, 1);
            i += run;
            continue;
        }
        // Literal pixels up to the start of the next run (or 128 of them).
        size_t count = 1;
        while (i + count < n && count < 128 &&
               !(i + count + 1 < n && same(i + count + 1, i + count)))
            ++count;
        out.push_back(static_cast<std::uint8_t>(count - 1));
        copy(i, count);
        i += count;
    }
}

} // namespace

bool writeTga(const std::string& path, const Canvas& canvas, const TgaLayout& layout) {
    size_t size = layout.withAlpha ? 4 : 3;
    Bytes out;
    out.push_back(0);                         // no image ID
    out.push_back(0);                         // no colour map
    out.push_back(layout.runLength ? 10 : 2); // true colour, raw or run-length
    for (int i = 0; i < 5; ++i)
        out.push_back(0); // colour map description, unused
    putShort(out, 0);     // x origin
    putShort(out, 0);     // y origin
    putShort(out, canvas.width);
    putShort(out, canvas.height);
    out.push_back(static_cast<std::uint8_t>(size * 8));
    std::uint8_t alphaBits = layout.withAlpha ? 8 : 0;
    out.push_back(static_cast<std::uint8_t>(alphaBits | (layout.topFirst ? 0x20 : 0)));

    Bytes pixels = filePixels(canvas, layout, size);
    if (layout.runLength)
        encodeRuns(out, pixels, size);
    else
        out.insert(out.end(), pixels.begin(), pixels.end());

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    return std::fclose(file) == 0 && ok;
}

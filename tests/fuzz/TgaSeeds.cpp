// Writes the hand-made part of the Targa fuzzer's seed corpus into the folder given: one small
// file of each kind the reader accepts, and broken files that sit on each edge it guards.
#include "support/TgaFiles.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Alternating red and blue pixels with some alpha, enough to fill a small picture.
TgaBytes pixels(TgaBytes file, int count, int depth) {
    for (int i = 0; i < count; ++i) {
        const uint8_t v = static_cast<uint8_t>(i * 37);
        if (depth == 8) {
            file.add({v});
        } else if (depth == 24) {
            file.bgr(v, 0, static_cast<uint8_t>(255 - v));
        } else {
            file.bgra(v, 0, static_cast<uint8_t>(255 - v), static_cast<uint8_t>(i * 11));
        }
    }
    return file;
}

// Run-length pixels of the file's depth: a run of 3, 2 literals, then a long run to the end.
TgaBytes runLength(TgaBytes file, int depth) {
    auto colour = [&](uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        if (depth == 32) {
            file.bgra(r, g, b, a);
        } else {
            file.bgr(r, g, b);
        }
    };
    file.add({0x82});
    colour(255, 0, 0, 255);
    file.add({0x01});
    colour(0, 255, 0, 128);
    colour(0, 0, 255, 0);
    file.add({0xFF});
    colour(9, 9, 9, 9);
    return file;
}

std::vector<std::pair<std::string, TgaBytes>> seeds() {
    using T = TgaBytes;
    std::vector<std::pair<std::string, TgaBytes>> out = {
        // Every accepted kind, both row orders.
        {"raw24-bottom-first", pixels(T::header(2, 5, 3, 24, false), 15, 24)},
        {"raw24-top-first", pixels(T::header(2, 5, 3, 24, true), 15, 24)},
        {"raw32", pixels(T::header(2, 4, 4, 32, false), 16, 32)},
        {"raw8-type2", pixels(T::header(2, 3, 3, 8, true), 9, 8)},
        {"grey8-type3", pixels(T::header(3, 3, 3, 8, false), 9, 8)},
        {"rle24", runLength(T::header(10, 4, 4, 24, false), 24)},
        {"rle32", runLength(T::header(10, 4, 4, 32, true), 32)},
        {"id-field-and-colour-map",
         pixels(T::header(2, 2, 2, 24, true, 4, 1, 3, 24).add({'z', 'o', 'r', 'v'}).repeat(7, 9), 4,
                24)},
        {"zero-width", T::header(2, 0, 9, 32, true)},
        {"zero-height", T::header(10, 9, 0, 24, true)},
        // Broken: short files, bad sizes, packets past the end, what the reader refuses.
        {"empty", T{}},
        {"header-cut-short", T{{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4}}},
        {"pixels-cut-short", pixels(T::header(2, 4, 4, 32, true), 5, 32)},
        {"rle-cut-short", T::header(10, 4, 4, 24, true).add({0x83, 1})},
        {"rle-run-past-end", T::header(10, 2, 2, 24, true).add({0xFF}).bgr(1, 2, 3)},
        {"rle-raw-past-end", pixels(T::header(10, 1, 2, 32, true).add({0x7F}), 5, 32)},
        {"negative-width", T::header(2, 0x8000, 2, 24, true)},
        {"negative-height", T::header(10, 2, 0xFFFF, 32, true)},
        {"byte-count-over-2-gib", T::header(2, 32767, 32767, 32, true)},
        {"byte-count-just-over-2-gib", T::header(10, 32767, 16385, 32, true)},
        {"largest-legal-rgba-truncated", T::header(10, 32767, 16384, 32, true)},
        {"colour-mapped", T::header(1, 2, 2, 8, true, 0, 1, 2, 24).repeat(5, 10)},
        {"rle-colour-mapped", T::header(9, 2, 2, 8, true, 0, 1, 2, 24).repeat(5, 10)},
        {"rle-grey", T::header(11, 2, 2, 8, true).add({0x83, 7})},
        {"rle-8-bits", T::header(10, 2, 2, 8, true).add({0x83, 7})},
        {"depth-16", T::header(2, 2, 2, 16, true).repeat(1, 8)},
        {"depth-15", T::header(2, 2, 2, 15, true).repeat(1, 8)},
        {"type-0", T::header(0, 2, 2, 24, true)},
    };
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    for (const auto& [name, file] : seeds()) {
        const std::string path = std::string(argv[1]) + "/fixture-" + name + ".tga";
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.bytes.data()),
                  static_cast<std::streamsize>(file.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

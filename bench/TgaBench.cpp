// The game's Targa reader against stb_image on the same 1024 x 768 files, in the same run.
// Both give RGBA pixels with the top row first, which is what the texture upload wants.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "Timing.h"

#include "view/TgaImage.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <malloc.h>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // top row first
};

// The game's play background, 1024 x 768, as the content of both test files: a painted
// picture, with the runs and gradients a real one has.
Picture backgroundPicture() {
    TgaImage image;
    Picture picture;
    if (image.load("./images/background.tga") == 0 || image.bits != 32) {
        return picture;
    }
    picture.width = image.width;
    picture.height = image.height;
    picture.rgba.assign(image.pixels, image.pixels + 4 * image.width * image.height);
    return picture;
}

void putHeader(std::vector<uint8_t>& out, uint8_t type, const Picture& p, uint8_t depth) {
    const uint8_t header[18] = {0,
                                0,
                                type,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                static_cast<uint8_t>(p.width),
                                static_cast<uint8_t>(p.width >> 8),
                                static_cast<uint8_t>(p.height),
                                static_cast<uint8_t>(p.height >> 8),
                                depth,
                                static_cast<uint8_t>(depth == 32 ? 8 : 0)};
    out.insert(out.end(), header, header + 18);
}

// The pixel at file position i: the file stores the bottom row first.
const uint8_t* filePixel(const Picture& p, size_t i) {
    const size_t row = p.height - 1 - i / p.width;
    return &p.rgba[(row * p.width + i % p.width) * 4];
}

void putPixel(std::vector<uint8_t>& out, const uint8_t* rgba, int depth) {
    out.push_back(rgba[2]);
    out.push_back(rgba[1]);
    out.push_back(rgba[0]);
    if (depth == 32) {
        out.push_back(rgba[3]);
    }
}

// Uncompressed true colour, bottom row first.
std::vector<uint8_t> encodeRaw(const Picture& p, int depth) {
    std::vector<uint8_t> out;
    putHeader(out, 2, p, static_cast<uint8_t>(depth));
    const size_t count = static_cast<size_t>(p.width) * p.height;
    for (size_t i = 0; i < count; ++i) {
        putPixel(out, filePixel(p, i), depth);
    }
    return out;
}

// Run-length true colour, bottom row first: runs of two or more equal pixels become run
// packets, the rest raw packets, at most 128 pixels each, across row ends.
std::vector<uint8_t> encodeRunLength(const Picture& p, int depth) {
    std::vector<uint8_t> out;
    putHeader(out, 10, p, static_cast<uint8_t>(depth));
    const size_t count = static_cast<size_t>(p.width) * p.height;
    const auto same = [&](size_t a, size_t b) {
        return std::memcmp(filePixel(p, a), filePixel(p, b), 4) == 0;
    };
    size_t i = 0;
    while (i < count) {
        size_t run = 1;
        while (i + run < count && run < 128 && same(i, i + run)) {
            ++run;
        }
        if (run >= 2) {
            out.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
            putPixel(out, filePixel(p, i), depth);
            i += run;
            continue;
        }
        size_t raw = 1;
        while (i + raw < count && raw < 128 &&
               !(i + raw + 1 < count && same(i + raw, i + raw + 1))) {
            ++raw;
        }
        out.push_back(static_cast<uint8_t>(raw - 1));
        for (size_t k = 0; k < raw; ++k) {
            putPixel(out, filePixel(p, i + k), depth);
        }
        i += raw;
    }
    return out;
}

struct TestFiles {
    std::string rle32;
    std::string raw24;
    bool ready = false;
};

const TestFiles& testFiles() {
    static TestFiles files = [] {
        TestFiles f;
        Picture picture = backgroundPicture();
        if (picture.width != 1024 || picture.height != 768) {
            return f;
        }
        // Some transparency, so the 32-bit file carries a real alpha channel.
        for (size_t i = 3; i < picture.rgba.size(); i += 4 * 97) {
            picture.rgba[i] = 128;
        }
        std::filesystem::create_directories(ZORVANE_BENCH_TMP);
        f.rle32 = std::string(ZORVANE_BENCH_TMP) + "/picture-rle32.tga";
        f.raw24 = std::string(ZORVANE_BENCH_TMP) + "/picture-raw24.tga";
        for (const auto& [path, bytes] : {std::pair{f.rle32, encodeRunLength(picture, 32)},
                                          {f.raw24, encodeRaw(picture, 24)}}) {
            FILE* file = std::fopen(path.c_str(), "wb");
            if (file == nullptr) {
                return f;
            }
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
        f.ready = true;
        return f;
    }();
    return files;
}

const std::string& fileFor(const char* kind) {
    return std::strcmp(kind, "rle32") == 0 ? testFiles().rle32 : testFiles().raw24;
}

// Both readers must give the same pixels, or the comparison is of different work.
bool sameResult(const std::string& path) {
    TgaImage ours;
    int w = 0;
    int h = 0;
    int channels = 0;
    stbi_uc* theirs = stbi_load(path.c_str(), &w, &h, &channels, 4);
    const bool same = ours.load(path.c_str()) != 0 && theirs != nullptr && ours.width == w &&
                      ours.height == h && ours.bits == 32 &&
                      std::memcmp(ours.pixels, theirs, static_cast<size_t>(4) * w * h) == 0;
    stbi_image_free(theirs);
    return same;
}

// One read by the game's reader: decode, then release, as the texture loader does.
bool readOurs(const char* path) {
    TgaImage image;
    const bool read = image.load(path) != 0;
    benchmark::DoNotOptimize(image.pixels);
    return read;
}

bool readStb(const char* path) {
    int w = 0;
    int h = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load(path, &w, &h, &channels, 4);
    benchmark::DoNotOptimize(pixels);
    stbi_image_free(pixels);
    return pixels != nullptr;
}

// Page faults of this process so far: each first touch of a fresh memory page is one.
long pageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Warm: each read may reuse memory an earlier read touched, as when decoding again and again.
// Fresh: the C library hands its free memory back to the system before every read, so each
// decode lands in memory never touched, as at the game's start-up, where each picture is read
// once.
enum Memory { Warm, Fresh };

// Turn about, the same file by both readers, who goes first changing each turn. Time: our
// reader. Counters: each one's median time and page faults per read, and the median of ours
// over stb_image's.
void TgaReader(benchmark::State& state, const char* kind, Memory memory) {
    if (!testFiles().ready || !sameResult(fileFor(kind))) {
        state.SkipWithError("the test picture could not be made, or the readers disagree");
        return;
    }
    const char* path = fileFor(kind).c_str();
    std::vector<double> ours;
    std::vector<double> stb;
    long oursFaults = 0;
    long stbFaults = 0;
    bool read = true;
    const auto measure = [&](bool (*reader)(const char*), std::vector<double>& times,
                             long& faults) {
        if (memory == Fresh) {
            malloc_trim(0);
        }
        const long before = pageFaults();
        times.push_back(timeNs([&] { read &= reader(path); }));
        faults += pageFaults() - before;
    };
    for (auto _ : state) {
        if (ours.size() % 2 == 0) {
            measure(readOurs, ours, oursFaults);
            measure(readStb, stb, stbFaults);
        } else {
            measure(readStb, stb, stbFaults);
            measure(readOurs, ours, oursFaults);
        }
        state.SetIterationTime(ours.back() * 1e-9);
    }
    if (!read) {
        state.SkipWithError("a read failed");
    }
    const double reads = static_cast<double>(std::max<size_t>(ours.size(), 1));
    state.counters["ours_ms"] = medianOf(ours) * 1e-6;
    state.counters["stb_ms"] = medianOf(stb) * 1e-6;
    state.counters["ratio"] = medianRatio(ours, stb);
    state.counters["ours_faults"] = static_cast<double>(oursFaults) / reads;
    state.counters["stb_faults"] = static_cast<double>(stbFaults) / reads;
}
BENCHMARK_CAPTURE(TgaReader, rle32, "rle32", Warm)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TgaReader, raw24, "raw24", Warm)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TgaReader, rle32_fresh, "rle32", Fresh)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TgaReader, raw24_fresh, "raw24", Fresh)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

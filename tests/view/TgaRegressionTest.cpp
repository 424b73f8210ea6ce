// Inputs that once broke the Targa reader, and the edge of its size rule: a picture whose byte
// count fits a signed 32-bit integer is read even from a file that holds only its header, and
// one that does not fit is refused before anything is allocated.
#include "support/TgaFiles.h"
#include "view/TgaImage.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

volatile uint8_t sink = 0;

// The fuzzer's findings, kept in tests/fuzz/regressions (the fuzzer replays them too). Each
// file's name says what the reader must do with it: "NAME.read.tga" or "NAME.refused.tga".
TEST(TgaRegressionTest, KeptFuzzFindingsLoadAsTheirNamesSay) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(ZORVANE_TGA_REGRESSIONS)) {
        files.push_back(entry.path());
    }
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string name = file.filename().string();
        const bool read = name.find(".read.") != std::string::npos;
        ASSERT_TRUE(read || name.find(".refused.") != std::string::npos);

        TgaImage image;
        ASSERT_EQ(image.load(file.c_str()), read ? -1 : 0);
        if (!read) {
            EXPECT_EQ(image.pixels, nullptr);
            continue;
        }
        EXPECT_EQ(image.width, image.fileWidth);
        EXPECT_EQ(image.height, image.fileHeight);
        // Every byte is there to read: AddressSanitizer builds check the buffer's bounds.
        const size_t bytes = size_t(image.width) * image.height * (image.bits / 8);
        for (size_t i = 0; i < bytes; ++i) {
            sink = image.pixels[i];
        }
    }
}

struct SizeCase {
    const char* name;
    TgaBytes header;
    bool read;
};

// Header-only files at the edge of the rule. The legal ones are big (up to 2 GiB), so each is
// checked at a few places rather than byte by byte.
TEST(TgaRegressionTest, LargestLegalSizesReadWhiteAndOneRowMoreIsRefused) {
    const std::vector<SizeCase> cases = {
        // 32767 x 16384 x 4 = 2147418112 bytes: fits.
        {"rgba_largest_rle", TgaBytes::header(10, 32767, 16384, 32, true), true},
        {"rgba_one_row_more_rle", TgaBytes::header(10, 32767, 16385, 32, true), false},
        {"rgb_one_row_more_raw", TgaBytes::header(2, 32767, 16385, 24, false), false},
        // 32767 x 32767 at one byte a pixel always fits.
        {"grey_largest_raw", TgaBytes::header(3, 32767, 32767, 8, false), true},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writeScratchFile(std::string(c.name) + ".tga", c.header.bytes);
        TgaImage image;
        ASSERT_EQ(image.load(path.c_str()), c.read ? -1 : 0);
        if (!c.read) {
            EXPECT_EQ(image.pixels, nullptr);
            EXPECT_EQ(image.width, 0);
            continue;
        }
        const size_t bytes = size_t(image.width) * image.height * (image.bits / 8);
        EXPECT_EQ(image.pixels[0], 255);
        EXPECT_EQ(image.pixels[bytes / 2], 255);
        EXPECT_EQ(image.pixels[bytes - 1], 255);
    }
}

} // namespace

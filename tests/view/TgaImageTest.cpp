#include "view/TgaImage.h"
#include "support/TgaFiles.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

struct AcceptedCase {
    const char* name;
    TgaBytes file;
    int width, height, bits;
    Bytes pixels; // expected buffer, top row first
};

Bytes rgba(std::initializer_list<std::initializer_list<uint8_t>> px) {
    Bytes out;
    for (auto p : px) {
        out.insert(out.end(), p);
    }
    return out;
}

const uint8_t R[] = {255, 0, 0, 255};

std::vector<AcceptedCase> acceptedCases() {
    std::vector<AcceptedCase> cases;
    // 2 x 2, bottom row stored first: the result starts with the file's second row.
    cases.push_back({"raw24_bottom_first",
                     TgaBytes::header(2, 2, 2, 24, false)
                         .bgr(1, 2, 3)
                         .bgr(4, 5, 6) // bottom row
                         .bgr(7, 8, 9)
                         .bgr(10, 11, 12), // top row
                     2, 2, 32,
                     rgba({{7, 8, 9, 255}, {10, 11, 12, 255}, {1, 2, 3, 255}, {4, 5, 6, 255}})});
    cases.push_back(
        {"raw24_top_first",
         TgaBytes::header(2, 2, 2, 24, true).bgr(1, 2, 3).bgr(4, 5, 6).bgr(7, 8, 9).bgr(10, 11, 12),
         2, 2, 32, rgba({{1, 2, 3, 255}, {4, 5, 6, 255}, {7, 8, 9, 255}, {10, 11, 12, 255}})});
    cases.push_back({"raw32_keeps_alpha",
                     TgaBytes::header(2, 2, 1, 32, true).bgra(1, 2, 3, 0).bgra(4, 5, 6, 128), 2, 1,
                     32, rgba({{1, 2, 3, 0}, {4, 5, 6, 128}})});
    cases.push_back({"raw8_grey_bottom_first",
                     TgaBytes::header(3, 2, 2, 8, false).add({1, 2, 3, 4}), 2, 2, 8,
                     Bytes{3, 4, 1, 2}});
    cases.push_back({"raw8_truecolour_type", TgaBytes::header(2, 3, 1, 8, true).add({9, 8, 7}), 3,
                     1, 8, Bytes{9, 8, 7}});
    // A run of four crosses from the first row of three into the second.
    cases.push_back({"rle24_run_crosses_row",
                     TgaBytes::header(10, 3, 2, 24, true)
                         .add({0x83})
                         .bgr(255, 0, 0)
                         .add({0x01})
                         .bgr(0, 255, 0)
                         .bgr(0, 0, 255),
                     3, 2, 32,
                     rgba({{255, 0, 0, 255},
                           {255, 0, 0, 255},
                           {255, 0, 0, 255},
                           {255, 0, 0, 255},
                           {0, 255, 0, 255},
                           {0, 0, 255, 255}})});
    cases.push_back({"rle32_bottom_first",
                     TgaBytes::header(10, 1, 2, 32, false)
                         .add({0x00})
                         .bgra(1, 2, 3, 4)
                         .add({0x80})
                         .bgra(5, 6, 7, 8),
                     1, 2, 32, rgba({{5, 6, 7, 8}, {1, 2, 3, 4}})});
    // Packets of the largest size: a run of 128 (0xFF) and 128 literals (0x7F).
    {
        TgaBytes file = TgaBytes::header(10, 16, 16, 32, true).add({0xFF}).bgra(9, 9, 9, 9);
        file.add({0x7F});
        Bytes expected;
        for (int i = 0; i < 128; ++i) {
            expected.insert(expected.end(), {9, 9, 9, 9});
        }
        for (int i = 0; i < 128; ++i) {
            const uint8_t v = static_cast<uint8_t>(i);
            file.bgra(v, 1, 2, 3);
            expected.insert(expected.end(), {v, 1, 2, 3});
        }
        cases.push_back({"rle32_packets_of_128", file, 16, 16, 32, expected});
    }
    // An image ID field and a colour map stand before the pixels and are skipped.
    cases.push_back({"id_field_and_colour_map_skipped",
                     TgaBytes::header(2, 1, 1, 24, true, 3, 1, 2, 24)
                         .add({'a', 'b', 'c'})
                         .repeat(0x55, 6)
                         .bgr(10, 20, 30),
                     1, 1, 32, rgba({{10, 20, 30, 255}})});
    // Bytes missing at the end read as 255: white and opaque.
    cases.push_back({"truncated_reads_white",
                     TgaBytes::header(2, 2, 1, 32, true).bgra(1, 2, 3, 4).add({5}), 2, 1, 32,
                     rgba({{1, 2, 3, 4}, {255, 255, 5, 255}})});
    // A missing packet byte starts a run of 128, clipped to the picture.
    cases.push_back({"truncated_rle_reads_white", TgaBytes::header(10, 2, 1, 24, true), 2, 1, 32,
                     rgba({{255, 255, 255, 255}, {255, 255, 255, 255}})});
    // A run longer than the pixels left is clipped at the last pixel.
    cases.push_back({"rle_run_past_end_clipped",
                     TgaBytes::header(10, 2, 1, 24, true).add({0x83}).bgr(R[0], R[1], R[2]), 2, 1,
                     32, rgba({{255, 0, 0, 255}, {255, 0, 0, 255}})});
    cases.push_back({"rle_raw_past_end_clipped",
                     TgaBytes::header(10, 1, 1, 24, true).add({0x7F}).bgr(1, 2, 3).bgr(4, 5, 6), 1,
                     1, 32, rgba({{1, 2, 3, 255}})});
    cases.push_back({"zero_width", TgaBytes::header(2, 0, 5, 24, true), 0, 5, 32, Bytes{}});
    return cases;
}

TEST(TgaImageTest, DecodesEveryAcceptedKind) {
    for (const AcceptedCase& c : acceptedCases()) {
        SCOPED_TRACE(c.name);
        const std::string path = writeScratchFile(std::string(c.name) + ".tga", c.file.bytes);
        TgaImage image;
        ASSERT_EQ(image.load(path.c_str()), -1);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.bits, c.bits);
        ASSERT_NE(image.pixels, nullptr);
        const Bytes actual(image.pixels, image.pixels + c.pixels.size());
        EXPECT_EQ(actual, c.pixels);
    }
}

// Raw 24-bit rows are converted several pixels at a time where the processor allows, and the
// last pixels of a row one at a time. Every width from 1 to 21 and a full game width, both row
// orders, and a file cut off in its last row (the missing bytes read as 255) must give each
// pixel its own red, green and blue, opaque.
TEST(TgaImageTest, RawTrueColourRowsOfEveryWidthKeepEachPixel) {
    const auto colourOf = [](int x, int y) {
        return std::array<uint8_t, 3>{static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(x),
                                      static_cast<uint8_t>(200 - y * 3)};
    };
    std::vector<int> widths;
    for (int w = 1; w <= 21; ++w) {
        widths.push_back(w);
    }
    widths.push_back(1024);
    const int height = 3;
    for (const int width : widths) {
        for (const bool topRowFirst : {true, false}) {
            for (const size_t missing : {size_t{0}, size_t{4}}) {
                SCOPED_TRACE(::testing::Message()
                             << "width " << width << (topRowFirst ? ", top" : ", bottom")
                             << " row first, " << missing << " bytes missing");
                TgaBytes file =
                    TgaBytes::header(2, static_cast<uint16_t>(width), height, 24, topRowFirst);
                for (int fileRow = 0; fileRow < height; ++fileRow) {
                    const int y = topRowFirst ? fileRow : height - 1 - fileRow;
                    for (int x = 0; x < width; ++x) {
                        const auto c = colourOf(x, y);
                        file.bgr(c[0], c[1], c[2]);
                    }
                }
                file.bytes.resize(file.bytes.size() - std::min(missing, file.bytes.size() - 18));
                const size_t present = file.bytes.size() - 18;

                Bytes expected;
                for (int fileRow = 0; fileRow < height; ++fileRow) {
                    for (int x = 0; x < width; ++x) {
                        const auto c = colourOf(x, topRowFirst ? fileRow : height - 1 - fileRow);
                        const size_t at = (static_cast<size_t>(fileRow) * width + x) * 3;
                        // Bytes at and past the cut read as 255; the file stores blue first.
                        const uint8_t b = at < present ? c[2] : 255;
                        const uint8_t g = at + 1 < present ? c[1] : 255;
                        const uint8_t r = at + 2 < present ? c[0] : 255;
                        expected.insert(expected.end(), {r, g, b, 255});
                    }
                }
                // The file's rows, turned to the buffer's top-first order.
                Bytes wanted(expected.size());
                const size_t rowBytes = static_cast<size_t>(width) * 4;
                for (int fileRow = 0; fileRow < height; ++fileRow) {
                    const int y = topRowFirst ? fileRow : height - 1 - fileRow;
                    std::copy_n(expected.begin() + fileRow * rowBytes, rowBytes,
                                wanted.begin() + y * rowBytes);
                }

                const std::string path = writeScratchFile("raw24_widths.tga", file.bytes);
                TgaImage image;
                ASSERT_EQ(image.load(path.c_str()), -1);
                ASSERT_EQ(image.width, width);
                const Bytes actual(image.pixels, image.pixels + wanted.size());
                EXPECT_EQ(actual, wanted);
            }
        }
    }
}

struct RejectedCase {
    const char* name;
    TgaBytes file;
};

TEST(TgaImageTest, RejectsUnsupportedAndUnsafeFiles) {
    const std::vector<RejectedCase> cases = {
        {"colour_mapped_type_1", TgaBytes::header(1, 1, 1, 8, true).add({0})},
        {"rle_colour_mapped_type_9", TgaBytes::header(9, 1, 1, 8, true).add({0})},
        {"rle_grey_type_11", TgaBytes::header(11, 1, 1, 8, true).add({0})},
        {"depth_15", TgaBytes::header(2, 1, 1, 15, true).add({0, 0})},
        {"depth_16", TgaBytes::header(2, 1, 1, 16, true).add({0, 0})},
        {"rle_at_8_bits", TgaBytes::header(10, 1, 1, 8, true).add({0x80, 7})},
        {"width_32768_reads_negative", TgaBytes::header(2, 32768, 1, 24, true)},
        {"height_65535_reads_negative", TgaBytes::header(2, 1, 65535, 24, true)},
        // 32767 x 32767 x 4 bytes does not fit in a signed 32-bit count.
        {"byte_count_over_2_gib", TgaBytes::header(10, 32767, 32767, 32, true)},
        {"empty_file", TgaBytes{}},
    };
    for (const RejectedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writeScratchFile(std::string(c.name) + ".tga", c.file.bytes);
        TgaImage image;
        EXPECT_EQ(image.load(path.c_str()), 0);
        EXPECT_EQ(image.pixels, nullptr);
        EXPECT_EQ(image.width, 0);
        EXPECT_EQ(image.bits, 0);
    }
    TgaImage missing;
    EXPECT_EQ(missing.load("no/such/picture.tga"), 0);
}

TEST(TgaImageTest, LoadAgainOnlyAfterFreeingPixels) {
    const std::string first =
        writeScratchFile("first.tga", TgaBytes::header(2, 1, 1, 24, true).bgr(1, 2, 3).bytes);
    const std::string second = writeScratchFile(
        "second.tga", TgaBytes::header(2, 2, 1, 24, true).bgr(4, 5, 6).bgr(7, 8, 9).bytes);
    TgaImage image;
    EXPECT_EQ(image.freePixels(), 0);
    ASSERT_EQ(image.load(first.c_str()), -1);
    uint8_t* held = image.pixels;

    // A record that holds pixels keeps them and reads nothing, even from a missing file.
    EXPECT_EQ(image.load(second.c_str()), -1);
    EXPECT_EQ(image.load("no/such/picture.tga"), -1);
    EXPECT_EQ(image.pixels, held);
    EXPECT_EQ(image.width, 1);

    EXPECT_EQ(image.freePixels(), -1);
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.width, 1); // the size stays until the next load
    ASSERT_EQ(image.load(second.c_str()), -1);
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.pixels[4], 7);
}

} // namespace

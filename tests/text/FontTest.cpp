/*
 * Checks glyph textures and printText against two independent sources: bitmaps that ReferenceFace
 * renders with FreeType, and bytes that drawBytesDirectly sends straight to the display lists. A
 * drawing case calls usePixelProjection, places the text origin with GL transforms, captures the
 * drawing with drawnImage, and then compares whole images or measures them with inkBox and
 * inkedRowBands. GL state outlives a single draw, so cases that depend on a colour, scale or
 * matrix set it before they draw.
 */
#include "text/Font.h"
#include "TextDrawing.h"
#include "support/FreshFolder.h"
#include "support/GlWindow.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <GL/gl.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <utility>

namespace {

const char* const fontPath = ZORVANE_GAME_DIR "/fonts/Cookies.ttf";
// 36 x 1.5873016: the distance between lines, in eye units.
const float lineSpacing = 36 * 1.5873016f;

// The font opened with FreeType on its own, at the size the game uses, to know what each glyph
// should look like independently of the code under test.
struct ReferenceFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    ReferenceFace() {
        FT_Init_FreeType(&library);
        FT_New_Face(library, fontPath, 0, &face);
        // FreeType takes sizes in 1/64 point, hence the factor 64. 36 points at 96 dots per inch
        // make 36 * 96 / 72 = 48 pixels per em.
        FT_Set_Char_Size(face, 36 * 64, 36 * 64, 96, 96);
    }
    ~ReferenceFace() {
        // The face goes first: closing the library also destroys the faces still open in it, and
        // the handle would then be stale.
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    // Renders the glyph of a character code into the face's slot.
    FT_GlyphSlot render(int code) {
        // FreeType keeps one glyph slot per face, so the returned slot holds this glyph only until
        // the next render() call. Use or copy it before asking for another.
        FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_RENDER);
        return face->glyph;
    }
};

bool isPowerOfTwo(int n) {
    // A power of two has a single bit set, so clearing its lowest bit leaves zero: 8 & 7 is 0, but
    // 6 & 5 is 4. Zero would pass that test too, hence n > 0.
    return n > 0 && (n & (n - 1)) == 0;
}

TEST(GlyphTextureSide, IsTheSmallestPowerOfTwoThatHoldsTheBitmap) {
    const int cases[][2] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {20, 32}, {33, 64}, {64, 64}};
    for (const auto& c : cases) {
        EXPECT_EQ(glyphTextureSide(c[0]), c[1]) << "bitmap side " << c[0];
    }
}

TEST(GlyphTextureSide, IsZeroWhereNoIntPowerOfTwoHoldsTheSideAndOneBelowOne) {
    // 1 << 30 is the largest power of two an int holds, so one pixel more has no answer and gives
    // 0. Sides below one still need a texture, so they give 1.
    const int cases[][2] = {{1 << 30, 1 << 30},
                            {(1 << 30) - 1, 1 << 30},
                            {(1 << 30) + 1, 0},
                            {std::numeric_limits<int>::max(), 0},
                            {-1, 1},
                            {std::numeric_limits<int>::min(), 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(glyphTextureSide(c[0]), c[1]) << "bitmap side " << c[0];
    }
}

TEST(Font, EveryGlyphTextureIsAPowerOfTwoCoveringItsBitmap) {
    Font* font = gameFont();
    ReferenceFace reference;
    // Without a face, render() would pass a null handle to FreeType and read through it.
    ASSERT_NE(reference.face, nullptr);
    for (int code = 0; code < 128; ++code) {
        const FT_GlyphSlot slot = reference.render(code);
        const int width = static_cast<int>(slot->bitmap.width);
        const int rows = static_cast<int>(slot->bitmap.rows);
        GLint texWidth = 0;
        GLint texHeight = 0;
        glBindTexture(GL_TEXTURE_2D, font->textures[code]);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &texWidth);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &texHeight);
        EXPECT_TRUE(isPowerOfTwo(texWidth) && isPowerOfTwo(texHeight))
            << "code " << code << ": " << texWidth << " x " << texHeight;
        // Covering, and no larger than needed.
        EXPECT_GE(texWidth, width) << "code " << code;
        EXPECT_GE(texHeight, rows) << "code " << code;
        // The smallest power of two is less than twice the bitmap side: for 20 pixels, 32 < 40
        // passes while 64 would fail. A blank glyph has side 0, where no size is below twice the
        // side, so a texture side of 1 is accepted on its own.
        EXPECT_TRUE(texWidth == 1 || texWidth < 2 * width) << "code " << code;
        EXPECT_TRUE(texHeight == 1 || texHeight < 2 * rows) << "code " << code;
    }
}

TEST(Font, GlyphTexelsHoldTheCoverageTopRowFirstAndZeroBeyondTheBitmap) {
    Font* font = gameFont();
    ReferenceFace reference;
    for (int code : {'A', 'g', '%', '7'}) {
        const FT_GlyphSlot slot = reference.render(code);
        const FT_Bitmap& bitmap = slot->bitmap;
        GLint texWidth = 0;
        GLint texHeight = 0;
        glBindTexture(GL_TEXTURE_2D, font->textures[code]);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &texWidth);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &texHeight);
        std::vector<uint8_t> texels(4u * static_cast<size_t>(texWidth * texHeight));
        // Rows are packed without padding, as the index x + y * texWidth below assumes.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());

        int mismatches = 0;
        for (int y = 0; y < texHeight; ++y) {
            for (int x = 0; x < texWidth; ++x) {
                const bool inside =
                    x < static_cast<int>(bitmap.width) && y < static_cast<int>(bitmap.rows);
                // Rows are found through pitch, the byte distance between them, which may differ
                // from the width. The buffer is read only inside the bitmap; texels beyond it must
                // be zero.
                const uint8_t v = inside ? bitmap.buffer[y * bitmap.pitch + x] : 0;
                const uint8_t* t = &texels[4u * static_cast<size_t>(x + y * texWidth)];
                // Coverage is expected in all four channels, alpha included.
                if (t[0] != v || t[1] != v || t[2] != v || t[3] != v) {
                    ++mismatches;
                }
            }
        }
        // Mismatches are counted so that a wrong glyph gives one failure, not one for each texel.
        EXPECT_EQ(mismatches, 0) << "glyph '" << static_cast<char>(code) << "'";
    }
}

TEST(Font, ASpaceDrawsNothingButMovesThePenByItsAdvance) {
    const Font* font = gameFont();
    usePixelProjection();
    ReferenceFace reference;
    // Advances come in 1/64 pixel; the shift keeps the whole pixels, so 832 becomes 13.
    const float spaceAdvance = static_cast<float>(reference.render(' ')->advance.x >> 6);
    // With an advance of zero, the comparison below could not tell whether the pen moved.
    ASSERT_GT(spaceAdvance, 0);

    glTranslatef(100, 400, 0);
    const Image space = drawnImage([&] { printText(font, " "); });
    EXPECT_TRUE(inkBox(space).empty());

    const Image spaceThenA = drawnImage([&] { printText(font, " A"); });
    // The expected picture moves the origin by hand and draws the letter alone. Push and pop keep
    // that shift out of later drawings.
    const Image shiftedA = drawnImage([&] {
        glPushMatrix();
        glTranslatef(spaceAdvance, 0, 0);
        printText(font, "A");
        glPopMatrix();
    });
    // Two blank images would also be equal, so ink is required first.
    EXPECT_FALSE(inkBox(spaceThenA).empty());
    EXPECT_TRUE(spaceThenA == shiftedA);
}

TEST(Font, TwoLineBreaksDrawThreeLinesSpacedInEyeUnitsAtAnyScale) {
    const Font* font = gameFont();
    for (float scale : {0.5f, 1.0f}) {
        usePixelProjection();
        glTranslatef(200, 600, 0);
        glScalef(scale, scale, scale);
        const Image one = drawnImage([&] { printText(font, "H"); });
        const Image three = drawnImage([&] { printText(font, "H\nH\nH"); });

        const auto oneBands = inkedRowBands(one);
        const auto bands = inkedRowBands(three);
        // The band counts must hold before the indexing below, which would otherwise run past the
        // end.
        ASSERT_EQ(oneBands.size(), 1u) << "scale " << scale;
        ASSERT_EQ(bands.size(), 3u) << "scale " << scale;
        // The first line is where a single line goes; each next one is a line spacing lower.
        EXPECT_EQ(bands[2], oneBands[0]) << "scale " << scale;
        for (int line = 1; line < 3; ++line) {
            const int topOfLine = bands[2 - line].second;
            EXPECT_NEAR(oneBands[0].second - topOfLine, line * lineSpacing, 1.0)
                << "scale " << scale << ", line " << line;
            // Equal heights show that a line break leaves the size of the text alone.
            EXPECT_EQ(bands[2 - line].second - bands[2 - line].first,
                      oneBands[0].second - oneBands[0].first)
                << "scale " << scale << ", line " << line;
        }
    }
}

TEST(Font, ATextEndingInABreakDrawsItsLinesAndAnEmptyOne) {
    const Font* font = gameFont();
    usePixelProjection();
    glTranslatef(200, 600, 0);
    const Image withBreak = drawnImage([&] { printText(font, "H\nH\n"); });
    const Image without = drawnImage([&] { printText(font, "H\nH"); });
    EXPECT_EQ(inkedRowBands(withBreak).size(), 2u);
    // The closing break may open an empty line but must not add or shift any ink.
    EXPECT_TRUE(withBreak == without);
}

// The state printText changes, read back with glGet.
struct TextState {
    GLboolean lighting, texture, depthTest, blend;
    GLint matrixMode, listBase, modelviewDepth, blendSrc, blendDst;
    GLfloat colour[4];
    GLfloat modelview[16];

    static TextState read() {
        TextState s{};
        s.lighting = glIsEnabled(GL_LIGHTING);
        s.texture = glIsEnabled(GL_TEXTURE_2D);
        s.depthTest = glIsEnabled(GL_DEPTH_TEST);
        s.blend = glIsEnabled(GL_BLEND);
        glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
        glGetIntegerv(GL_LIST_BASE, &s.listBase);
        // The stack depth shows a push without its pop, even when the matrix on top looks right.
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.modelviewDepth);
        glGetIntegerv(GL_BLEND_SRC, &s.blendSrc);
        glGetIntegerv(GL_BLEND_DST, &s.blendDst);
        glGetFloatv(GL_CURRENT_COLOR, s.colour);
        glGetFloatv(GL_MODELVIEW_MATRIX, s.modelview);
        return s;
    }
};

void expectRestored(const TextState& before, const TextState& after, const char* name) {
    SCOPED_TRACE(name);
    EXPECT_EQ(after.lighting, before.lighting);
    EXPECT_EQ(after.texture, before.texture);
    EXPECT_EQ(after.depthTest, before.depthTest);
    EXPECT_EQ(after.blend, before.blend);
    EXPECT_EQ(after.matrixMode, before.matrixMode);
    EXPECT_EQ(after.listBase, before.listBase);
    EXPECT_EQ(after.modelviewDepth, before.modelviewDepth);
    for (int i = 0; i < 4; ++i) {
        // Values are compared exactly, since restoring a saved state involves no rounding.
        EXPECT_EQ(after.colour[i], before.colour[i]) << "colour " << i;
    }
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(after.modelview[i], before.modelview[i]) << "modelview " << i;
    }
    // The one change that stays: the blend function text needs.
    EXPECT_EQ(after.blendSrc, GL_SRC_ALPHA);
    EXPECT_EQ(after.blendDst, GL_ONE_MINUS_SRC_ALPHA);
}

TEST(Font, PrintTextRestoresTheStateItChangesExceptTheBlendFunction) {
    const Font* font = gameFont();
    struct Case {
        const char* name;
        bool on; // lighting, texturing, depth test and blending all on, or all off
        GLenum matrixMode;
    };
    // The two cases start from opposite settings, so code that merely forces a fixed state at the
    // end, instead of restoring the earlier one, fails at least one of them.
    const Case cases[] = {{"all off, modelview current", false, GL_MODELVIEW},
                          {"all on, projection current", true, GL_PROJECTION}};
    for (const Case& c : cases) {
        usePixelProjection();
        glTranslatef(30, 300, 0);
        glScalef(0.5f, 0.75f, 1);
        for (GLenum cap : {GL_LIGHTING, GL_TEXTURE_2D, GL_DEPTH_TEST, GL_BLEND}) {
            c.on ? glEnable(cap) : glDisable(cap);
        }
        // The starting values differ from GL's defaults or from what text needs. The blend
        // function must therefore be seen to change, and a list base or colour reset to its
        // default is noticed. The colour parts are exact binary fractions, which suits the exact
        // comparison.
        glBlendFunc(GL_ONE, GL_ZERO);
        glListBase(7);
        glColor4f(0.25f, 0.5f, 0.75f, 1);
        glMatrixMode(c.matrixMode);

        const TextState before = TextState::read();
        printText(font, "Score: %i\nline two", 42);
        expectRestored(before, TextState::read(), c.name);

        // The second case leaves the projection matrix current and lighting on; later drawings
        // should inherit neither.
        glMatrixMode(GL_MODELVIEW);
        glDisable(GL_LIGHTING);
    }
}

TEST(Font, FormattedTextDrawsExactlyTheFormattedBytes) {
    const Font* font = gameFont();
    std::string digits;
    // 30 times ten digits make 300 characters, more than the 255 that are kept.
    for (int i = 0; i < 30; ++i) {
        digits += "0123456789";
    }
    struct Case {
        const char* name;
        std::function<void()> print;
        std::string expected; // the bytes that must appear, drawn straight from the lists
    };
    const Case cases[] = {
        {"number in the score format", [&] { printText(font, "Score: %i", 1200); }, "Score: 1200"},
        {"negative number", [&] { printText(font, "Your Score: %i", -200); }, "Your Score: -200"},
        {"percent inside an argument is drawn as it is",
         [&] { printText(font, "%s", "50%d %s %%"); }, "50%d %s %%"},
        {"longer texts are cut at 255 characters", [&] { printText(font, "%s", digits.c_str()); },
         digits.substr(0, 255)},
    };
    for (const Case& c : cases) {
        usePixelProjection();
        glTranslatef(10, 400, 0);
        glScalef(0.1f, 0.1f, 0.1f);
        // Short texts are drawn at 0.1 * 8 = 0.8 of full size. The 255-character one stays at 0.1,
        // where its end is still in view, so a wrong cut would show.
        if (c.expected.size() < 100) {
            glScalef(8, 8, 8);
        }
        glColor4f(1, 1, 1, 1);
        const Image printed = drawnImage(c.print);
        const Image reference = drawnImage([&] { drawBytesDirectly(font, c.expected); });
        // If both drawings were blank they would match, so the printed one must have ink.
        EXPECT_FALSE(inkBox(printed).empty()) << c.name;
        EXPECT_TRUE(printed == reference) << c.name;
    }
}

TEST(Font, BytesAbove127AreNotDrawnEvenWhereOtherListsFollowTheFont) {
    const Font* font = gameFont();
    // Lists made after the font's take the ids right after its 128; each fills the window red.
    const GLuint others = glGenLists(128);
    for (GLuint list = others; list < others + 128; ++list) {
        glNewList(list, GL_COMPILE);
        // Texturing is off so that the rectangle is plain red, whatever texture was bound before.
        glDisable(GL_TEXTURE_2D);
        glColor3f(1, 0, 0);
        glRectf(-1e4f, -1e4f, 1e4f, 1e4f);
        glEndList();
    }
    // Byte 0xC3 is 195, so its list would be number 195 - 128 = 67 of the new ones. If no list
    // stood there, calling it would draw nothing and the case would pass without testing the
    // limit.
    ASSERT_EQ(glIsList(font->listBase + 0xC3), GL_TRUE) << "the lists did not follow the font";

    usePixelProjection();
    glTranslatef(100, 400, 0);
    glColor4f(1, 1, 1, 1);
    // The bytes cover both ends of the excluded range, 0x80 and 0xFF, and a two-byte UTF-8 letter.
    // Each must vanish without moving the pen, or the "z" and "!" would land elsewhere than in
    // "Az!".
    const Image printed = drawnImage([&] { printText(font, "%s", "A\xC3\xA9z\x80\xFF!"); });
    const Image reference = drawnImage([&] { drawBytesDirectly(font, "Az!"); });
    EXPECT_FALSE(inkBox(printed).empty());
    EXPECT_TRUE(printed == reference);
}

TEST(Font, CuttingAtTheBufferIsVisible) {
    // Guards the case above: at the scale used there, a 256th character would show.
    const Font* font = gameFont();
    std::string text(256, '8');
    usePixelProjection();
    glTranslatef(10, 400, 0);
    glScalef(0.1f, 0.1f, 0.1f);
    const Image cut = drawnImage([&] { drawBytesDirectly(font, text.substr(0, 255)); });
    const Image full = drawnImage([&] { drawBytesDirectly(font, text); });
    // Only the right edge can tell the two apart, as the first 255 characters are the same.
    EXPECT_LT(inkBox(cut).right, inkBox(full).right);
}

TEST(Font, NullAndEmptyFormatsDrawNothing) {
    const Font* font = gameFont();
    usePixelProjection();
    glTranslatef(100, 400, 0);
    EXPECT_TRUE(inkBox(drawnImage([&] { printText(font, nullptr); })).empty());
    // Here the format itself is not empty; only the text it produces is.
    EXPECT_TRUE(inkBox(drawnImage([&] { printText(font, "%s", ""); })).empty());
}

// A font that will not load says why, in the system's words or FreeType's, and names the file.
TEST(Font, AFontFileThatWillNotLoadSaysWhyAndNamesTheFile) {
    const std::string folder = freshFolder("fonts-that-will-not-load");
    const std::string notAFont = folder + "/not-a-font.ttf";
    FILE* f = std::fopen(notAFont.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // The file gets 100 lines of 28 bytes, 2800 in all. Length matters to the message: the
    // one-line file in MissingFontTest.cpp makes FreeType report an invalid stream operation
    // instead of an unknown format.
    for (int i = 0; i < 100; ++i) {
        std::fputs("this is not a TrueType font\n", f);
    }
    std::fclose(f);
    const std::string missing = folder + "/missing.ttf";
    const std::string aFolder = folder + "/a-folder.ttf";
    // A folder can be opened for reading but not read, which reaches the "cannot read" message
    // instead of "cannot open".
    ASSERT_EQ(mkdir(aFolder.c_str(), 0755), 0);

    ensureGlWindow();
    const std::pair<std::string, std::string> cases[] = {
        {missing, "cannot open " + missing + ": No such file or directory"},
        {aFolder, "cannot read " + aFolder + ": Is a directory"},
        {notAFont,
         "cannot load the font " + notAFont + ": FT_New_Memory_Face: unknown file format"},
    };
    for (const auto& [path, line] : cases) {
        try {
            Font::instance()->init(path.c_str(), 36);
            // Reached only when init returns without throwing.
            ADD_FAILURE() << "no error for " << path;
        } catch (const FontError& error) {
            EXPECT_EQ(error.what(), line);
            EXPECT_EQ(error.path, path);
        }
        // The instance is shared by the three cases, so each failed load must leave it without
        // textures for the next.
        EXPECT_EQ(Font::instance()->textures, nullptr);
    }
}

} // namespace

// FreeType failing to turn one glyph into a bitmap, injected at link time: start-up's font set-up
// ends with the font's own error, naming the step and the file, and reads nothing more of it.
#include "InjectedFailures.h"
#include "support/GlWindow.h"
#include "text/Font.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <string>

namespace {

const char* const fontPath = ZORVANE_GAME_DIR "/fonts/Cookies.ttf";
// Codes are built from 0 up, one conversion each: 'A' is the 66th.
const int conversionOfA = 'A' + 1;

TEST(GlyphConversionFailure, EndsTheFontSetUpWithItsErrorAtThatGlyph) {
    ensureGlWindow();
    struct Case {
        const char* name;
        GlyphFailure failure;
    };
    const Case cases[] = {{"FreeType runs out of memory", GlyphFailure::OutOfMemory},
                          {"the glyph is left an outline", GlyphFailure::NotABitmap}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glyphConversions = 0;
        failingGlyphConversion = conversionOfA;
        glyphFailure = c.failure;
        std::string message;
        std::string path;
        try {
            Font::instance()->init(fontPath, 36);
        } catch (const FontError& error) {
            message = error.what();
            path = error.path;
        }
        failingGlyphConversion = 0;
        EXPECT_EQ(message, "FT_Glyph_To_Bitmap failed");
        EXPECT_EQ(path, fontPath);
        EXPECT_EQ(glyphConversions, conversionOfA) << "the set-up went on past the failure";
    }
}

TEST(GlyphConversionFailure, WithoutAFailureEveryGlyphIsConvertedAndUploaded) {
    ensureGlWindow();
    glyphConversions = 0;
    failingGlyphConversion = 0;
    Font* font = Font::instance();
    ASSERT_NO_THROW(font->init(fontPath, 36));
    EXPECT_EQ(glyphConversions, 128);
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, font->textures[static_cast<int>('A')]);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_GE(width, 16);
}

} // namespace

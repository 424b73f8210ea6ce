// FreeType failing to turn one glyph into a bitmap, injected at link time: start-up's font set-up
// ends with the font's own error, naming the file, the step and the glyph, or with running out of
// memory when that was FreeType's reason, and reads nothing more of it.
#include "InjectedFailures.h"
#include "support/GlWindow.h"
#include "text/Font.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <new>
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
        std::string message; // empty: std::bad_alloc
    };
    const Case cases[] = {{"FreeType runs out of memory", GlyphFailure::OutOfMemory, ""},
                          {"the glyph is left an outline", GlyphFailure::NotABitmap,
                           std::string("cannot load the font ") + fontPath +
                               ": FT_Glyph_To_Bitmap of code 65: no bitmap came of it"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glyphConversions = 0;
        failingGlyphConversion = conversionOfA;
        glyphFailure = c.failure;
        std::string message;
        std::string path;
        bool outOfMemory = false;
        try {
            Font::instance()->init(fontPath, 36);
        } catch (const FontError& error) {
            message = error.what();
            path = error.path;
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        }
        failingGlyphConversion = 0;
        EXPECT_EQ(outOfMemory, c.message.empty());
        EXPECT_EQ(message, c.message);
        if (!c.message.empty()) {
            EXPECT_EQ(path, fontPath);
        }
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

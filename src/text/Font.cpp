#include "text/Font.h"

#include "files/Files.h"
#include "files/FreshStart.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_MODULE_H

#include <GL/gl.h>
#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <utility>
#include <vector>

namespace {
constexpr int glyphCount = 128;
// The line pitch of the game's text, as a multiple of the font's nominal size.
constexpr float lineSpacingFactor = 1.5873016f;

// FreeType's own words for its errors. Debian builds FreeType without FT_Error_String's table,
// so the table is made here from FreeType's list of errors, as its header allows.
struct FreeTypeErrorName {
    int code;
    const char* name;
};
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {e, s},
#define FT_ERROR_START_LIST constexpr FreeTypeErrorName freeTypeErrorNames[] = {
#define FT_ERROR_END_LIST                                                                          \
    }                                                                                              \
    ;
#include FT_ERRORS_H

std::string freeTypeErrorName(int code) {
    for (const FreeTypeErrorName& e : freeTypeErrorNames) {
        if (e.code == code) {
            return e.name;
        }
    }
    return "FreeType error " + std::to_string(code);
}

// Throws for a FreeType call that failed: out of memory as running out of memory, anything else
// as a font that cannot be loaded, in FreeType's words.
[[noreturn]] void throwFreeTypeFailure(int code, const std::string& doing, const char* path) {
    if (code == FT_Err_Out_Of_Memory) {
        throw std::bad_alloc();
    }
    throw FontError("cannot load the font " + std::string(path) + ": " + doing + ": " +
                        freeTypeErrorName(code),
                    path);
}

// The whole font file. Read by us rather than by FreeType, so that a file that cannot be opened
// or read is reported with the system's reason.
std::vector<unsigned char> readFontFile(const char* path) {
    WholeFile whole = readFileWhole(path, std::numeric_limits<uint64_t>::max());
    if (whole.fault == WholeFile::Fault::CannotOpen) {
        throw FontError("cannot open " + std::string(path) + ": " + std::strerror(whole.error),
                        path);
    }
    if (whole.fault != WholeFile::Fault::None) {
        throw FontError("cannot read " + std::string(path) + ": " + std::strerror(whole.error),
                        path);
    }
    return std::move(whole.bytes);
}

// The modules a TrueType font needs on its way to a bitmap, all built into FreeType: the file's
// tables, the outline loader and the anti-aliased renderer.
bool hasModulesWeUse(FT_Library library) {
    for (const char* module : {"sfnt", "truetype", "smooth"}) {
        if (FT_Get_Module(library, module) == nullptr) {
            return false;
        }
    }
    return true;
}

// A FreeType library and face that are let go of however init ends.
struct FreeTypeFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FreeTypeFace() = default;
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;
    ~FreeTypeFace() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }
};
} // namespace

Font* Font::instance() {
    static Font* font = new Font();
    // Back as made. The glyphs' textures and display lists stay in the GL context; the font only
    // forgets them, and builds them again when next started.
    static const FreshStart freshStart([] {
        delete[] font->textures;
        *font = Font();
    });
    return font;
}

int glyphTextureSide(int n) {
    // The largest power of two an int holds; doubling stops there, so it never overflows.
    constexpr int largestSide = 1 << 30;
    if (n > largestSide) {
        return 0;
    }
    int side = 1;
    while (side < n) {
        side *= 2;
    }
    return side;
}

void Font::init(const char* path, uint32_t size) {
    // The file is read and opened before anything is stored: a font that will not open changes
    // nothing.
    const std::vector<unsigned char> file = readFontFile(path);
    FreeTypeFace freeType;
    // FreeType words some of its failed allocations as other errors. A module it could not
    // allocate while starting is left out without a word (the face then fails as "unknown file
    // format" or "missing module", or every glyph as "cannot render this glyph format"), and a
    // driver that runs out of memory while it looks at the file answers that the file is not
    // its format. A second start of FreeType tells such a passing failure from a file that is
    // no font.
    int error = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (freeType.library != nullptr) {
            FT_Done_FreeType(freeType.library);
            freeType.library = nullptr;
        }
        error = FT_Init_FreeType(&freeType.library);
        if (error != 0) {
            freeType.library = nullptr;
            // "Unimplemented feature": its memory manager could not be allocated.
            throwFreeTypeFailure(error == FT_Err_Unimplemented_Feature ? FT_Err_Out_Of_Memory
                                                                       : error,
                                 "FT_Init_FreeType", path);
        }
        if (!hasModulesWeUse(freeType.library) && attempt == 0) {
            continue;
        }
        error = FT_New_Memory_Face(freeType.library, file.data(), static_cast<FT_Long>(file.size()),
                                   0, &freeType.face);
        if (error == 0 || (error != FT_Err_Unknown_File_Format && error != FT_Err_Missing_Module)) {
            break;
        }
        freeType.face = nullptr;
    }
    if (error != 0) {
        freeType.face = nullptr;
        throwFreeTypeFailure(error, "FT_New_Memory_Face", path);
    }
    FT_Face face = freeType.face;
    // 26.6 fixed point: `size` points at 96 dpi, so 36 points make a 48-pixel em.
    FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(size) * 64, static_cast<FT_F26Dot6>(size) * 64,
                     96, 96);

    // 0 names no list: lists 1..127 would then be someone else's.
    const GLuint lists = glGenLists(glyphCount);
    if (lists == 0) {
        throw FontError("cannot load the font " + std::string(path) +
                            ": glGenLists failed: OpenGL has no display lists left",
                        path);
    }
    listBase = lists;
    textures = new uint32_t[glyphCount];
    height = static_cast<float>(size);

    // Glyph rows are tightly packed; do not rely on whoever uploaded a texture before.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(glyphCount, textures);
    for (int c = 0; c < glyphCount; ++c) {
        int freeTypeError = 0;
        const char* failure = buildGlyph(face, static_cast<uint8_t>(c), freeTypeError);
        if (failure != nullptr) {
            const std::string doing = std::string(failure) + " of code " + std::to_string(c);
            if (freeTypeError != 0) {
                throwFreeTypeFailure(freeTypeError, doing, path);
            }
            throw FontError("cannot load the font " + std::string(path) + ": " + doing +
                                ": no bitmap came of it",
                            path);
        }
    }
}

const char* Font::buildGlyph(FT_FaceRec_* face, uint8_t code, int& freeTypeError) {
    // A code the face does not map gives index 0, the face's missing-glyph shape.
    const FT_UInt index = FT_Get_Char_Index(face, code);
    freeTypeError = FT_Load_Glyph(face, index, FT_LOAD_DEFAULT);
    if (freeTypeError != 0) {
        return "FT_Load_Glyph";
    }
    FT_Glyph glyph;
    freeTypeError = FT_Get_Glyph(face->glyph, &glyph);
    if (freeTypeError != 0) {
        return "FT_Get_Glyph";
    }
    // On failure FreeType leaves the copy as it was, and a format it cannot render is left
    // as it is with success reported: only a bitmap glyph may be read as one.
    freeTypeError = FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1);
    if (freeTypeError != 0 || glyph->format != FT_GLYPH_FORMAT_BITMAP) {
        FT_Done_Glyph(glyph);
        return "FT_Glyph_To_Bitmap";
    }
    const FT_BitmapGlyph bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
    constexpr unsigned int largestInt = std::numeric_limits<int>::max();
    const int width = static_cast<int>(std::min(bitmap.width, largestInt));
    const int rows = static_cast<int>(std::min(bitmap.rows, largestInt));
    const int texWidth = glyphTextureSide(width);
    const int texHeight = glyphTextureSide(rows);
    if (texWidth == 0 || texHeight == 0) {
        FT_Done_Glyph(glyph);
        return "FT_Glyph_To_Bitmap"; // no texture could hold it
    }

    // Luminance and alpha both carry the coverage; the texels beyond the bitmap stay 0. The
    // bitmap's first row is the glyph's top, and so is texture row 0.
    std::vector<uint8_t> texels(2 * static_cast<size_t>(texWidth) * static_cast<size_t>(texHeight),
                                0);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t v = bitmap.buffer[y * bitmap.pitch + x];
            const size_t at = static_cast<size_t>(2 * (x + y * texWidth));
            texels[at] = v;
            texels[at + 1] = v;
        }
    }

    glBindTexture(GL_TEXTURE_2D, textures[code]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texWidth, texHeight, 0, GL_LUMINANCE_ALPHA,
                 GL_UNSIGNED_BYTE, texels.data());

    const float tx = static_cast<float>(width) / static_cast<float>(texWidth);
    const float ty = static_cast<float>(rows) / static_cast<float>(texHeight);
    const float left = static_cast<float>(bitmapGlyph->left);
    const float top = static_cast<float>(bitmapGlyph->top);
    // The slot's advance, not the copy's: whole pixels, rounded down.
    const float advance = static_cast<float>(face->glyph->advance.x >> 6);

    glNewList(listBase + code, GL_COMPILE);
    glBindTexture(GL_TEXTURE_2D, textures[code]);
    glPushMatrix();
    glTranslatef(left, 0, 0);
    glTranslatef(0, top - static_cast<float>(rows), 0);
    glBegin(GL_QUADS);
    glTexCoord2d(0, 0);
    glVertex2f(0, static_cast<float>(rows));
    glTexCoord2d(0, ty);
    glVertex2f(0, 0);
    glTexCoord2d(tx, ty);
    glVertex2f(static_cast<float>(width), 0);
    glTexCoord2d(tx, 0);
    glVertex2f(static_cast<float>(width), static_cast<float>(rows));
    glEnd();
    glPopMatrix();
    // Stays in effect, so the next character of the same glCallLists starts here.
    glTranslatef(advance, 0, 0);
    glEndList();

    FT_Done_Glyph(glyph);
    return nullptr;
}

namespace {
// Removes the bytes 128..255 in place: the font has display lists only for codes 0..127, and
// the lists after them may belong to someone else. Returns the new length.
size_t keepAscii(char* text) {
    size_t kept = 0;
    for (size_t i = 0; text[i] != '\0'; ++i) {
        if (static_cast<unsigned char>(text[i]) < glyphCount) {
            text[kept++] = text[i];
        }
    }
    text[kept] = '\0';
    return kept;
}
} // namespace

void printText(const Font* font, const char* format, ...) {
    // Formatted once, bounded: longer texts are cut at 255 characters.
    char text[256];
    text[0] = '\0';
    if (format != nullptr) {
        va_list args;
        va_start(args, format);
        if (std::vsnprintf(text, sizeof text, format, args) < 0) {
            text[0] = '\0';
        }
        va_end(args);
    }
    const size_t length = keepAscii(text);
    const float spacing = font->height * lineSpacingFactor;

    glPushAttrib(GL_LIST_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT | GL_TRANSFORM_BIT);
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glListBase(font->listBase);

    GLfloat placed[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, placed);

    // Lines are runs of the buffer between breaks. Each line's offset goes before the caller's
    // matrix, so it is measured in eye units and not scaled with the text.
    const char* line = text;
    const char* const end = text + length;
    for (int i = 0;; ++i) {
        const char* lineEnd = static_cast<const char*>(std::memchr(line, '\n', end - line));
        if (lineEnd == nullptr) {
            lineEnd = end;
        }
        glPushMatrix();
        glLoadIdentity();
        glTranslatef(0, -(static_cast<float>(i) * spacing), 0);
        glMultMatrixf(placed);
        glCallLists(static_cast<GLsizei>(lineEnd - line), GL_UNSIGNED_BYTE, line);
        glPopMatrix();
        if (lineEnd == end) {
            break;
        }
        line = lineEnd + 1;
    }

    glPopAttrib();
}

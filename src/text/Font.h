#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

struct FT_FaceRec_;

// Thrown by Font::init when the font cannot be set up. what() is one line that names the file
// and the reason: the system's ("cannot open ./fonts/Cookies.ttf: No such file or directory"),
// or the FreeType or OpenGL step that failed with FreeType's own words for it. path is the font
// file.
struct FontError : std::runtime_error {
    std::string path;

    FontError(const std::string& message, const char* fontPath)
        : std::runtime_error(message), path(fontPath) {}
};

// A TrueType font turned into a bitmap font once, at start-up: each character code 0..127 has
// its own alpha texture and a display list that draws the glyph and moves the pen right by its
// advance. One font pixel is one unit of the caller's modelview frame.
class Font {
  public:
    float height = 0;             // the size given to init; sets the line spacing
    uint32_t* textures = nullptr; // 128 glyph textures, by character code
    uint32_t listBase = 0;        // the display list of code c is listBase + c

    // Creates the Font on first call. It draws nothing until init has run.
    static Font* instance();

    // Rasterises codes 0..127 of the font file at `path` at `height` points (96 dpi) into
    // textures and display lists, once, with a GL context current. Throws FontError when the
    // file cannot be read, FreeType cannot load it or render a glyph, or OpenGL has no display
    // lists to give; throws std::bad_alloc when FreeType runs out of memory.
    void init(const char* path, uint32_t height);

    // Uploads the glyph of one character code and records its display list. Returns nullptr,
    // or the name of the FreeType call that failed with its error in freeTypeError (0 when it
    // reported success but gave no usable bitmap).
    const char* buildGlyph(FT_FaceRec_* face, uint8_t code, int& freeTypeError);

  private:
    Font() = default;
};

// The smallest power of two that is at least n, and never less than 1: the side of a glyph
// texture holding a bitmap side of n pixels. 0 when n is above 2^30, as no int power of two
// holds it.
int glyphTextureSide(int n);

// Draws `format`, formatted printf-style with the arguments, at the current modelview position
// in the current colour: the pen starts at the origin on the baseline, one font pixel per unit.
// Each "\n" starts a new line 1.587 x height eye units lower, whatever scale the caller set.
// Texts are cut at 255 characters; bytes 128..255 are not drawn. Restores the state it changes,
// except that the blend function stays (SRC_ALPHA, ONE_MINUS_SRC_ALPHA) and the last glyph
// texture stays bound. Allocates nothing.
void printText(const Font* font, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Text set with FreeType in the game's font, anti-aliased, with an optional outline and a
// soft drop shadow for legibility over busy or bright backgrounds.
#pragma once

#include "Mask.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

// One open font face. The generator opens the game's font once and sets every text with it.
struct TextFont {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    TextFont() = default;
    TextFont(const TextFont&) = delete;
    TextFont& operator=(const TextFont&) = delete;
    ~TextFont();

    // Opens the TrueType file; false when FreeType cannot read it.
    bool open(const std::string& path);
};

struct TextStyle {
    Paint fill = solid(Colour{1, 1, 1, 1});
    Colour outline{0, 0, 0, 0}; // alpha 0: no outline
    float outlineWidth = 0.0f;
    Colour shadow{0, 0, 0, 0}; // alpha 0: no shadow
    int shadowDx = 0, shadowDy = 0, shadowBlur = 0;
};

// Width in pixels of `text` set at an em of `size` pixels, from pen origin to final advance.
float textWidth(TextFont& font, const std::string& text, int size);

// Sets `text` with its pen origin (left end of the baseline) at picture pixel (x, baseline).
void drawText(Canvas& canvas, TextFont& font, const std::string& text, int size, float x,
              float baseline, const TextStyle& style);
// The same, centred horizontally on x.
void drawTextCentred(Canvas& canvas, TextFont& font, const std::string& text, int size, float x,
                     float baseline, const TextStyle& style);

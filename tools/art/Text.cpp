/*
 * Renders strings glyph by glyph with FreeType, gathers their coverage in one mask and paints from
 * it in up to three layers: shadow, outline, fill. Measuring and drawing share the same glyph
 * walk, so their advances agree. The font must be open before either runs; the walk sets the
 * face's pixel size itself, so calls may mix sizes.
 */
#include "Text.h"

#include <cmath>

TextFont::~TextFont() {
    // The face goes before the library, which would otherwise destroy it first. The null checks
    // cover a font that was never opened.
    if (face)
        FT_Done_Face(face);
    if (library)
        FT_Done_FreeType(library);
}

bool TextFont::open(const std::string& path) {
    if (FT_Init_FreeType(&library) != 0)
        return false;
    return FT_New_Face(library, path.c_str(), 0, &face) == 0;
}

namespace {

// Walks the glyphs of `text`, calling visit(bitmap, left, top) with each rendered glyph
// placed relative to the pen origin (y down). Returns the total advance in pixels.
template <class Visit>
float forEachGlyph(TextFont& font, const std::string& text, int size, Visit visit) {
    FT_Set_Pixel_Sizes(font.face, 0, static_cast<FT_UInt>(size));
    float pen = 0.0f;
    FT_UInt previous = 0;
    // Each byte is looked up as one character code; unsigned char keeps codes above 127 from
    // turning negative.
    for (unsigned char ch : text) {
        FT_UInt glyph = FT_Get_Char_Index(font.face, ch);
        if (previous && glyph && FT_HAS_KERNING(font.face)) {
            FT_Vector kern;
            FT_Get_Kerning(font.face, previous, glyph, FT_KERNING_DEFAULT, &kern);
            // FreeType gives kerning and advances in 1/64 pixel, so 96 units move the pen 1.5
            // pixels.
            pen += kern.x / 64.0f;
        }
        if (FT_Load_Glyph(font.face, glyph, FT_LOAD_RENDER) != 0)
            continue;
        FT_GlyphSlot slot = font.face->glyph;
        // The pen stays fractional and is rounded only for placement, so errors don't add up. The
        // next load reuses the slot, so visit must use the bitmap at once.
        visit(slot->bitmap, std::lround(pen) + slot->bitmap_left, -slot->bitmap_top);
        pen += slot->advance.x / 64.0f;
        previous = glyph;
    }
    return pen;
}

} // namespace

float textWidth(TextFont& font, const std::string& text, int size) {
    return forEachGlyph(font, text, size, [](const FT_Bitmap&, int, int) {});
}

void drawText(Canvas& canvas, TextFont& font, const std::string& text, int size, float x,
              float baseline, const TextStyle& style) {
    // The mask reaches one em above and half an em below the baseline, plus room for
    // the outline and shadow; the script font's swashes can overhang on the left.
    int pad = static_cast<int>(std::ceil(style.outlineWidth)) + 3 * style.shadowBlur + size / 2 +
              std::abs(style.shadowDx) + std::abs(style.shadowDy);
    int width = static_cast<int>(textWidth(font, text, size)) + 2 * pad;
    // Row `above` of the mask is the baseline: size 40 with pad 30 puts it at row 70 of 120.
    int above = size + pad, height = size + size / 2 + 2 * pad;
    Mask glyphs(width, height);
    forEachGlyph(font, text, size, [&](const FT_Bitmap& bitmap, int left, int top) {
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned col = 0; col < bitmap.width; ++col) {
                int mx = pad + left + static_cast<int>(col),
                    my = above + top + static_cast<int>(row);
                if (mx < 0 || my < 0 || mx >= width || my >= height)
                    continue;
                float v =
                    bitmap.buffer[static_cast<int>(row) * bitmap.pitch + static_cast<int>(col)] /
                    255.0f;
                // Taking the maximum keeps the blank corners of one glyph's box from erasing a
                // neighbour it overlaps.
                glyphs.at(mx, my) = std::max(glyphs.at(mx, my), v);
            }
    });

    int left = static_cast<int>(std::lround(x)) - pad;
    int top = static_cast<int>(std::lround(baseline)) - above;
    // The shadow is cast from the widened shape, so it follows the outline too. The layers then go
    // on back to front.
    Mask body = style.outlineWidth > 0 ? dilate(glyphs, style.outlineWidth) : glyphs;
    if (style.shadow.a > 0)
        paintMask(canvas, blur(body, style.shadowBlur), left + style.shadowDx, top + style.shadowDy,
                  solid(style.shadow));
    if (style.outline.a > 0 && style.outlineWidth > 0)
        paintMask(canvas, body, left, top, solid(style.outline));
    paintMask(canvas, glyphs, left, top, style.fill);
}

void drawTextCentred(Canvas& canvas, TextFont& font, const std::string& text, int size, float x,
                     float baseline, const TextStyle& style) {
    drawText(canvas, font, text, size, x - textWidth(font, text, size) * 0.5f, baseline, style);
}

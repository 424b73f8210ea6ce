/* Preloaded into the real game (LD_PRELOAD): FreeType's conversion of the 66th glyph that the
   font builds, the one of 'A', fails as if FreeType ran out of memory, and leaves the glyph the
   outline it was. Every other conversion is FreeType's own. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

typedef FT_Error (*GlyphToBitmap)(FT_Glyph*, FT_Render_Mode, const FT_Vector*, FT_Bool);

FT_Error FT_Glyph_To_Bitmap(FT_Glyph* glyph, FT_Render_Mode mode, const FT_Vector* origin,
                            FT_Bool destroy) {
    static int conversions = 0;
    if (++conversions == 'A' + 1) {
        return FT_Err_Out_Of_Memory;
    }
    GlyphToBitmap real = (GlyphToBitmap)dlsym(RTLD_NEXT, "FT_Glyph_To_Bitmap");
    return real(glyph, mode, origin, destroy);
}

/*
 * Stands between callers and two library functions. Each wrapper reads the globals a test sets and
 * either returns a failure or hands the call on through the matching `__real_` name, which the
 * linker's --wrap binds to the library's own function.
 */
#include "InjectedFailures.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <GL/gl.h>

int glyphConversions = 0;
int failingGlyphConversion = 0;
GlyphFailure glyphFailure = GlyphFailure::OutOfMemory;
bool displayListsRunOut = false;

extern "C" {

FT_Error __real_FT_Glyph_To_Bitmap(FT_Glyph* glyph, FT_Render_Mode mode, const FT_Vector* origin,
                                   FT_Bool destroy);
GLuint __real_glGenLists(GLsizei range);

FT_Error __wrap_FT_Glyph_To_Bitmap(FT_Glyph* glyph, FT_Render_Mode mode, const FT_Vector* origin,
                                   FT_Bool destroy) {
    ++glyphConversions;
    // Counting comes first, so from a counter at 0 the first call is 1.
    if (glyphConversions != failingGlyphConversion) {
        return __real_FT_Glyph_To_Bitmap(glyph, mode, origin, destroy);
    }
    // Either way the glyph stays the outline it was.
    return glyphFailure == GlyphFailure::OutOfMemory ? FT_Err_Out_Of_Memory : FT_Err_Ok;
}

GLuint __wrap_glGenLists(GLsizei range) {
    return displayListsRunOut ? 0 : __real_glGenLists(range);
}

} // extern "C"

#pragma once

// Failures that the system cannot be made to produce on demand, injected at link time. The
// test_injected program is linked with -Wl,--wrap for FT_Glyph_To_Bitmap and glGenLists, so
// every call to them, the game's code included, goes through InjectedFailures.cpp. Unless a
// test asks for a failure they pass straight through to FreeType and OpenGL.

// How a failing glyph conversion fails.
enum class GlyphFailure {
    OutOfMemory, // FreeType reports an error and leaves the outline glyph as it was
    NotABitmap,  // FreeType reports success but leaves a glyph that is not a bitmap
};

// Conversions counted from 1 since the counter was last set to 0.
extern int glyphConversions;
// The conversion, counted as above, that fails as glyphFailure says; 0 for none.
extern int failingGlyphConversion;
extern GlyphFailure glyphFailure;

// While true, glGenLists returns 0, as OpenGL does when it has no list names left.
extern bool displayListsRunOut;

// The font set-up on its own, in the bench's window.
#include "text/Font.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

namespace {

// Deletes what the last Font::init made, so each measured set-up starts from nothing and the
// context does not fill up with unused glyphs. The font stays usable after the benchmark,
// because the last set-up is kept.
void releaseFont(Font* font) {
    if (font->textures == nullptr) {
        return;
    }
    glDeleteTextures(128, font->textures);
    glDeleteLists(font->listBase, 128);
    delete[] font->textures;
    font->textures = nullptr;
}

// Font::init as start-up calls it: 128 glyphs rasterised, uploaded and recorded.
void FontSetup(benchmark::State& state) {
    Font* font = Font::instance();
    for (auto _ : state) {
        state.PauseTiming();
        releaseFont(font);
        glFinish();
        state.ResumeTiming();
        font->init("./fonts/Cookies.ttf", 36);
        glFinish();
    }
}
BENCHMARK(FontSetup)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

// Counts the C++ heap allocations made while text is drawn: a frame that draws the score must
// allocate nothing, so printText may not build strings or vectors per call.
#include "TextDrawing.h"
#include "support/GlWindow.h"
#include "text/Font.h"
#include "text/Score.h"

#include <GL/gl.h>
#include <atomic>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <new>

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
} // namespace

// Counts, then hands over to the operator new this one replaces (the C++ library's, or a
// sanitizer's), so that every delete still matches the allocation it frees.
void* operator new(std::size_t size) {
    using OperatorNew = void* (*)(std::size_t);
    static const OperatorNew next = reinterpret_cast<OperatorNew>(dlsym(RTLD_NEXT, "_Znwm"));
    if (counting) {
        ++allocations;
    }
    return next(size);
}

namespace {

TEST(TextAllocation, CountingSeesAStringBeingBuilt) {
    allocations = 0;
    counting = true;
    std::string* s = new std::string(100, 'x');
    counting = false;
    delete s;
    EXPECT_GE(allocations.load(), 1);
}

TEST(TextAllocation, DrawingTextAndTheScoreAllocatesNothing) {
    const Font* font = gameFont();
    usePixelProjection();
    glTranslatef(100, 400, 0);
    const std::string longText(400, 'w');
    // First uses: the GL driver may set things up, and the Score singleton is created.
    printText(font, "warm-up %i", 1);
    Score::instance()->drawHud();
    Score::instance()->drawFinalScore();

    allocations = 0;
    counting = true;
    for (int frame = 0; frame < 5; ++frame) {
        printText(font, "Score: %i\nYour Score: %i\n%s", frame * 200, -frame, "a%b");
        printText(font, "%s", longText.c_str());
        Score::instance()->drawHud();
        Score::instance()->drawFinalScore();
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
}

} // namespace

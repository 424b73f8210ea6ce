// Counts the C++ heap allocations made while text is drawn: a frame that draws the score must
// allocate nothing, so printText may not build strings or vectors per call.
#include "TextDrawing.h"
#include "support/AllocationCounter.h"
#include "support/GlWindow.h"
#include "text/Font.h"
#include "text/Score.h"

#include <GL/gl.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(TextAllocation, CountingSeesAStringBeingBuilt) {
    startCountingAllocations();
    std::string* s = new std::string(100, 'x');
    const AllocationCount allocations = stopCountingAllocations();
    delete s;
    EXPECT_GE(allocations.news, 1u);
}

TEST(TextAllocation, CountingTellsTheCLibrarysAllocationsFromOperatorNew) {
    startCountingAllocations();
    char* volatile bytes = new char[64];
    void* volatile block = std::malloc(64);
    const AllocationCount allocations = stopCountingAllocations();
    std::free(block);
    delete[] bytes;
    EXPECT_EQ(allocations.news, 1u);
    EXPECT_EQ(allocations.mallocs, 1u); // the block under operator new is not counted again
}

TEST(TextAllocation, DrawingTextAndTheScoreAllocatesNothing) {
    const Font* font = gameFont();
    usePixelProjection();
    glTranslatef(100, 400, 0);
    const std::string longText(400, 'w');
    // First uses: the GL driver may set things up, and the Score singleton is created.
    printText(font, "warm-up %i", 1);
    Score::instance()->drawHud(0);
    Score::instance()->drawFinalScore(0);

    startCountingAllocations();
    for (int frame = 0; frame < 5; ++frame) {
        printText(font, "Score: %i\nYour Score: %i\n%s", frame * 200, -frame, "a%b");
        printText(font, "%s", longText.c_str());
        Score::instance()->drawHud(frame * 200);
        Score::instance()->drawFinalScore(frame * 200);
    }
    const AllocationCount allocations = stopCountingAllocations();
    EXPECT_EQ(allocations.news, 0u);
}

} // namespace

// What the game is doing, for the line that says it ran out of memory.
#include "app/Activity.h"

#include <gtest/gtest.h>
#include <new>
#include <string>

namespace {

TEST(Activity, NamesTheInnermostStepAndKeepsItWhenAnExceptionLeavesIt) {
    EXPECT_STREQ(currentActivity(), "running the game");
    {
        const Activity outer("loading the pictures");
        EXPECT_STREQ(currentActivity(), "loading the pictures");
        {
            const Activity inner("loading the font");
            EXPECT_STREQ(currentActivity(), "loading the font");
        }
        EXPECT_STREQ(currentActivity(), "loading the pictures");
    }
    EXPECT_STREQ(currentActivity(), "running the game");

    // Running out of memory inside a step: whoever catches it still reads that step.
    std::string caughtWhile;
    try {
        const Activity outer("starting the game");
        const Activity inner("loading the pictures");
        throw std::bad_alloc();
    } catch (const std::bad_alloc&) {
        caughtWhile = currentActivity();
    }
    EXPECT_EQ(caughtWhile, "loading the pictures");
}

} // namespace

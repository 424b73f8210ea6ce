#include "files/FreshStart.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<int> putBackInOrder; // which of the objects below were put back, in order

struct Tally {
    int value = 0;
};

// Two objects made on first use, as the game's singletons are, each with its own way back.
Tally& firstTally() {
    static Tally tally;
    static const FreshStart freshStart([] {
        tally = Tally();
        putBackInOrder.push_back(1);
    });
    return tally;
}

Tally& secondTally() {
    static Tally tally;
    static const FreshStart freshStart([] {
        tally = Tally();
        putBackInOrder.push_back(2);
    });
    return tally;
}

// Every object made so far is put back, the last made first, with nothing listed by hand; making
// a way back and going through them all takes no memory of the heap.
TEST(FreshStart, PutsBackEveryObjectMadeTheLastMadeFirstAndAllocatesNothing) {
    startCountingAllocations();
    firstTally().value = 5;
    secondTally().value = 7;
    const AllocationCount made = stopCountingAllocations();
    EXPECT_EQ(made.news, 0u);
    EXPECT_EQ(made.mallocs, 0u);

    putBackInOrder.clear();
    putBackInOrder.reserve(4);
    startCountingAllocations();
    FreshStart::all();
    const AllocationCount putBack = stopCountingAllocations();
    EXPECT_EQ(firstTally().value, 0);
    EXPECT_EQ(secondTally().value, 0);
    EXPECT_EQ(putBackInOrder, (std::vector<int>{2, 1}));
    EXPECT_EQ(putBack.news, 0u) << "the game's own ways back allocate nothing either";
    EXPECT_EQ(putBack.mallocs, 0u);
}

} // namespace

#pragma once
#include <cstddef>

// Counts calls of the global operator new made while counting is on. The test program
// replaces operator new and delete to do so.
struct AllocationCounter {
    AllocationCounter();
    ~AllocationCounter();
    size_t count() const;
};

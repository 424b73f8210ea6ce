#pragma once

// What the game keeps for the whole process (its singletons and its few globals) is put back
// as a fresh process has it through one of these, made beside the object it puts back: the way
// back is each object's own, and every one made so far is reached by FreshStart::all(), so no
// list of them is kept anywhere. An object never made needs none, being fresh already. The
// test programs start each case from all() (tests/support/FreshGameState.cpp).
//
// The ways back are linked through the objects themselves, with no allocation, so adding one
// changes nothing in what the game asks of memory. Made on the game's main thread only.
class FreshStart {
  public:
    using Reset = void (*)();

    // Adds a way back. It lives as long as the process: a global, or a function's static beside
    // the object it puts back.
    explicit FreshStart(Reset reset) : reset(reset), next(last) { last = this; }
    FreshStart(const FreshStart&) = delete;
    FreshStart& operator=(const FreshStart&) = delete;

    // Puts back every object a way back was made for, the last made first.
    static void all() {
        for (const FreshStart* start = last; start != nullptr; start = start->next) {
            start->reset();
        }
    }

  private:
    Reset reset;
    const FreshStart* next;
    // Zero before any constructor runs, so a global's way back may be made at any point of the
    // program's start.
    static inline const FreshStart* last = nullptr;
};

// The few things outside the world that the world's own files name, for the verifier built
// without the window, the sound and the table of scores (the world-only build,
// tests/suites/world-only.cmake). Everything else the game links beside the world is left out,
// and the linker drops the drawing code that would need it.
#include "app/GameState.h"
#include "app/ScoreKeeper.h"
#include "sound/SoundBank.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstdlib>

// The screen the world is on; the game's own is defined with its main loop (app/Game.cpp).
GameState gameState = TitleScreen;

// A re-run is silent: the effects the world asks for are not played.
SoundBank* SoundBank::instance() {
    static SoundBank* bank = new SoundBank();
    return bank;
}
void SoundBank::play(SoundId) {}

namespace {
[[noreturn]] void notInAReplay(const char* what) {
    std::fprintf(stderr, "verify_goldens: %s is never reached in a re-run\n", what);
    std::abort();
}
} // namespace

// Only the press that starts play from the instructions reaches these; a re-run starts in play.
ScoreKeeper* ScoreKeeper::instance() {
    notInAReplay("the table of scores");
}
void ScoreKeeper::playStarted() {
    notInAReplay("the table of scores");
}
extern "C" void glClear(GLbitfield) {
    notInAReplay("the window");
}

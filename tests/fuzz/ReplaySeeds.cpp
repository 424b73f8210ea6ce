// Writes the replay fuzzer's seed corpus: recordings of several shapes, stamped with the
// fuzzer's own build identity. usage: replay_seeds FOLDER
#include "replay/ReplayFile.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

namespace {

// A game of `frames` frames whose steps, events and checks come from `seed`.
Recording syntheticGame(uint32_t seed, uint32_t frames, uint32_t eventsPerFrame) {
    // All values are drawn from this one generator, so adding or moving a draw changes everything
    // after it in the recording.
    std::mt19937 random(seed);
    Recording r;
    r.seed = seed;
    r.points = static_cast<int32_t>(random() % 10 * 200);
    r.finalHash = random();
    int x = 512;
    int y = 384;
    for (uint32_t f = 0; f < frames; ++f) {
        for (uint32_t e = 0; e < eventsPerFrame; ++e) {
            // Each event moves the pointer by -10 to 10 pixels and stops at the edges: 1020 + 8
            // gives 1024. The cast keeps the sum signed, so it can fall below 0 before max lifts
            // it.
            x = std::min(1024, std::max(0, x + static_cast<int>(random() % 21) - 10));
            y = std::min(768, std::max(0, y + static_cast<int>(random() % 21) - 10));
            // Of ten values, one presses, one releases and eight move.
            const uint32_t pick = random() % 10;
            const InputKind kind = pick == 0   ? InputKind::Press
                                   : pick == 1 ? InputKind::Release
                                               : InputKind::Motion;
            const uint8_t button = kind == InputKind::Motion ? 0 : random() % 3;
            r.events.push_back(
                {f, kind, button, static_cast<uint16_t>(x), static_cast<uint16_t>(y)});
        }
        // Runs of one step, and now and then another.
        r.stepsMs.push_back(static_cast<uint8_t>(random() % 4 == 0 ? random() % 121 : 16));
        // Counts finished frames: at 60 frames a check, 59 frames give none, 60 and 61 give one,
        // 130 give two.
        if ((f + 1) % framesPerStateCheck == 0) {
            r.stateHashes.push_back((static_cast<uint64_t>(random()) << 32) | random());
        }
    }
    return r;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: replay_seeds FOLDER\n");
        return 2;
    }
    // Keep equal to fuzzBuild in ReplayFuzz.cpp, the identity the decoder is given there.
    const BuildIdentity build = {"fuzz", 1, 1, "seed"};
    // 59, 60 and 61 frames sit on both sides of the first state check.
    const struct {
        uint32_t frames, eventsPerFrame;
    } shapes[] = {{1, 0}, {1, 3}, {59, 1}, {60, 0}, {61, 2}, {200, 1}, {400, 0}, {130, 3}};
    int n = 0;
    for (const auto& shape : shapes) {
        // n is raised only when the name is built below, so seed-0.zrp comes from seed 1.
        const std::vector<uint8_t> bytes = encodeReplay(
            syntheticGame(static_cast<uint32_t>(n + 1), shape.frames, shape.eventsPerFrame), build);
        const std::string path = std::string(argv[1]) + "/seed-" + std::to_string(n++) + ".zrp";
        std::FILE* file = std::fopen(path.c_str(), "wb");
        // fclose is checked too, since buffered bytes may fail only when flushed.
        if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
            std::fclose(file) != 0) {
            std::perror(path.c_str());
            return 1;
        }
    }
    return 0;
}

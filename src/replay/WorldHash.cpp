/*
 * Folds the values walkFields hands over, in its order, into one hash.
 */
#include "play/Fnv.h"
#include "play/WorldFields.h"
#include "play/WorldState.h"
#include "replay/Recording.h"

#include <cstddef>

uint64_t worldStateHash(const World& world) {
    Fnv h;
    walkFields(
        world, [&h](const auto& value) { h.add(value); },
        [&h](size_t count, bool isList) {
            // Counts are added at a fixed width, so size_t's size cannot change the hash.
            if (isList) {
                h.add(static_cast<uint32_t>(count));
            } else {
                h.add(static_cast<uint8_t>(count));
            }
        });
    return h.hash;
}

#include "app/LiveWorld.h"

#include "files/FreshStart.h"
#include "play/WorldReset.h"

#include <ctime>

World& liveWorld() {
    static World world;
    // Back as made, its generator and its effects' listener too.
    static const FreshStart freshStart([] { resetWorld(world); });
    return world;
}

uint32_t clockSeed() {
    return static_cast<uint32_t>(std::time(nullptr));
}

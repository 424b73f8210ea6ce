#include "app/LiveWorld.h"

#include <ctime>

World& liveWorld() {
    static World world;
    return world;
}

uint32_t clockSeed() {
    return static_cast<uint32_t>(std::time(nullptr));
}

// The state checks of a replay see every field of the world: change any one, and the hash
// changes. The fields come from the parts' own lists (eachField), so the test also checks that
// those lists leave no field of their records out.
#include "play/BallField.h"
#include "play/Input.h"
#include "play/RopeDrag.h"
#include "play/WorldFields.h"
#include "play/WorldReset.h"
#include "play/WorldState.h"
#include "replay/Recording.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// A world with something in every part: balls of each kind (a bonus among them), a committed
// rope, a rope in progress with its rubber line, ink, points and a moved pointer.
void fillWorld(World& world) {
    startWorld(world, 27);
    for (int frame = 0; frame < 400 && world.ballField.balls.size() < 3; ++frame) {
        stepWorld(world, 0.016f);
        world.gameState = Playing;
    }
    applyInput(world, InputKind::Motion, 0, 300, 200);
    applyInput(world, InputKind::Press, leftButton, 300, 200);
    for (int x = 300; x <= 420; x += 30) {
        applyInput(world, InputKind::Motion, 0, x, 200);
    }
    applyInput(world, InputKind::Release, leftButton, 420, 200);
    applyInput(world, InputKind::Press, leftButton, 420, 200);
    applyInput(world, InputKind::Motion, 0, 460, 230);
    world.points = 400;
}

// Changes the value by the smallest step its type has (a flag flips).
template <typename T> void nudge(T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        value = !value;
    } else if constexpr (std::is_enum_v<T>) {
        value = static_cast<T>(static_cast<std::underlying_type_t<T>>(value) + 1);
    } else if constexpr (std::is_floating_point_v<T>) {
        value = value == 0 ? static_cast<T>(1) : value + value * static_cast<T>(1e-6);
    } else {
        value = value + 1;
    }
}

size_t leafCount(World& world) {
    size_t count = 0;
    walkFields(
        world, [&count](auto&) { ++count; }, [](size_t, bool) {});
    return count;
}

TEST(WorldHash, ChangingAnyFieldOfTheWorldChangesTheHash) {
    World world;
    fillWorld(world);
    ASSERT_GE(world.ballField.balls.size(), 3u);
    ASSERT_EQ(world.ropeList.ropes.size(), 1u);
    ASSERT_TRUE(world.isDrawing);
    ASSERT_NE(world.currentRope, nullptr);
    ASSERT_GT(world.currentRope->segmentCount(), 0);
    const size_t leaves = leafCount(world);
    const uint64_t before = worldStateHash(world);
    for (size_t k = 0; k < leaves; ++k) {
        fillWorld(world);
        ASSERT_EQ(worldStateHash(world), before) << "the same world, the same hash";
        size_t seen = 0;
        walkFields(
            world,
            [&](auto& value) {
                if (seen++ == k) {
                    nudge(value);
                }
            },
            [](size_t, bool) {});
        EXPECT_NE(worldStateHash(world), before) << "field " << k << " of " << leaves;
    }
    // A ball, a rope or a segment more or less, and a rope in progress gone, change it too.
    fillWorld(world);
    world.ballField.balls.pop_back();
    EXPECT_NE(worldStateHash(world), before);
    fillWorld(world);
    world.currentRope.reset();
    EXPECT_NE(worldStateHash(world), before);
}

// Each record's list of fields covers the record: between the fields it lists lies only the
// padding that the next field's alignment asks for, and after the last only what the record's
// own alignment does. A field left out of the list leaves a gap no alignment explains.
// `unlisted` names the record's last member when the members from it to the end stay out of
// the list on purpose.
template <typename Record, typename Tail = char>
std::string uncoveredBytes(Tail Record::*unlisted = nullptr) {
    Record record{};
    std::vector<std::pair<size_t, std::pair<size_t, size_t>>> fields; // offset, size, alignment
    Record::eachField(record, [&](auto& field) {
        const size_t offset = static_cast<size_t>(reinterpret_cast<const char*>(&field) -
                                                  reinterpret_cast<const char*>(&record));
        fields.push_back({offset, {sizeof field, alignof(decltype(field))}});
    });
    std::sort(fields.begin(), fields.end());
    size_t end = 0;
    for (const auto& f : fields) {
        if (f.first < end || f.first - end >= f.second.second) {
            return "a gap of " + std::to_string(f.first - end) + " bytes before offset " +
                   std::to_string(f.first);
        }
        end = f.first + f.second.first;
    }
    const size_t listedEnd =
        unlisted == nullptr
            ? sizeof(Record)
            : static_cast<size_t>(reinterpret_cast<const char*>(&(record.*unlisted)) -
                                  reinterpret_cast<const char*>(&record));
    if (listedEnd < end || listedEnd - end >= alignof(Record)) {
        return std::to_string(listedEnd - end) + " bytes after the last field";
    }
    return "";
}

TEST(WorldHash, EveryRecordListsAllItsFields) {
    // The generator and the listener close the world, outside its list: neither is hashed.
    EXPECT_EQ(uncoveredBytes<World>(&World::random), "");
    World world;
    EXPECT_GT(reinterpret_cast<const char*>(&world.effects),
              reinterpret_cast<const char*>(&world.random))
        << "the listener follows the generator";
    EXPECT_EQ(uncoveredBytes<BallField>(), "");
    EXPECT_EQ(uncoveredBytes<Ball>(), "");
    EXPECT_EQ(uncoveredBytes<RopeList>(), "");
    EXPECT_EQ(uncoveredBytes<Rope>(), "");
    EXPECT_EQ(uncoveredBytes<RopeSegment>(), "");
    EXPECT_EQ(uncoveredBytes<InkMeter>(), "");
    EXPECT_EQ(uncoveredBytes<PointerPoint>(), "");
}

} // namespace

/*
 * Fills a campsite registry and a lost room registry with entities read from records, then checks
 * what a refresh does to their entries. Both take an entry's level from the entity and clear the
 * current object, but the campsite refresh also sets the locks from the level passed in. The last
 * test covers the static pending door id, which one arrival attempt uses up whether or not a door
 * matches.
 */
#include "game/objects/Campsite.h"
#include "game/objects/CampsiteRegistry.h"
#include "game/objects/LostRoomDoor.h"
#include "game/objects/LostRoomRegistry.h"
#include "tests/world/LevelFixture.h"

#include <gtest/gtest.h>

namespace {

// Entities with the "Level" values given (none for a negative value).
struct LevelEntities : LevelFixture {
    // The result keeps the order of the input, so a test can match registry entries to levels by
    // index.
    std::vector<Entity*> Make(std::vector<int32_t> levels) {
        int32_t level = S("Level");
        Install();
        std::vector<Entity*> made;
        for (int32_t value : levels) {
            EntityRecordDesc record;
            if (value >= 0) record.properties = {Property(level, 2, {IntValue(value)})};
            made.push_back(Read(record));
        }
        return made;
    }
};

} // namespace

TEST(CampsiteRegistry, RefreshUnlocksTheEntriesOfTheLoadedLevel) {
    LevelEntities f;
    auto ids = f.Make({2, 3, -1});
    {
        // The inner scope ends the registry's life before the last check, which expects the
        // instance pointer to be null again.
        CampsiteRegistry registry;
        EXPECT_EQ(CampsiteRegistry::GetInstance(), &registry);
        for (Entity* id : ids) registry.Add(id);
        Campsite rested;
        registry.current = &rested;
        // With 3 loaded, the entry of level 2 stays locked, and the entity without a value reads
        // as level 0 and stays locked too.
        registry.Refresh(3);
        EXPECT_EQ(registry.current, nullptr);
        ASSERT_EQ(registry.GetEntries().size(), 3u);
        struct Case {
            int32_t level;
            bool unlocked;
        };
        int i = 0;
        for (Case c : {Case{2, false}, Case{3, true}, Case{0, false}}) {
            EXPECT_EQ(registry.GetEntries()[i].level, c.level) << i;
            EXPECT_EQ(registry.GetEntries()[i].unlocked, c.unlocked) << i;
            ++i;
        }
    }
    EXPECT_EQ(CampsiteRegistry::GetInstance(), nullptr);
}

TEST(LostRoomRegistry, RefreshReadsLevelsAndKeepsTheLocks) {
    LevelEntities f;
    auto ids = f.Make({4, -1});
    LostRoomRegistry registry;
    LostRoomDoor door;
    for (Entity* id : ids) registry.Add(id);
    // Only doors join the door list.
    registry.AddDoor(ids[1]);
    registry.AddDoor(&door);
    registry.current = &door;
    registry.Refresh();
    EXPECT_EQ(registry.current, nullptr);
    EXPECT_EQ(registry.GetEntries()[0].level, 4);
    EXPECT_EQ(registry.GetEntries()[1].level, 0);
    EXPECT_FALSE(registry.GetEntries()[0].unlocked);
    EXPECT_EQ(registry.GetDoors(), (std::vector<LostRoomDoor*>{&door}));
}

// A fast travel's door id that the loaded level has no door for: the player stays where the
// level's save put him, and the id is not kept for a later level.
TEST(LostRoomRegistry, APendingArrivalWithoutItsDoorIsDropped) {
    LostRoomRegistry registry;
    LostRoomDoor door;
    registry.AddDoor(&door);
    EXPECT_FALSE(registry.ArriveAtPendingDoor()) << "nothing pending";
    // The offset keeps the id from matching the one door added.
    LostRoomRegistry::PendingArrivalDoorId = door.GetDoorId() + 1000;
    EXPECT_FALSE(registry.ArriveAtPendingDoor());
    EXPECT_EQ(LostRoomRegistry::PendingArrivalDoorId, LostRoomRegistry::NoDoorId);
    EXPECT_EQ(registry.current, nullptr);
    EXPECT_EQ(door.GetDoorState(), LostRoomDoor::Idle);
}

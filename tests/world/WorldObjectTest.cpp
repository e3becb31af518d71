/*
 * Checks how a world object takes part in its world: when it joins the update and draw lists, when
 * it counts as enabled, hidden or active by day and night, and how it carries sounds along. An
 * object remembers its wish to be in a list apart from its membership, so it can leave for a time
 * and return. Day, night and sounds come from an installed environment, with defaults when there
 * is none. The last tests call the world's lists directly and check the current instance.
 */
#include "world/WorldObject.h"
#include "tests/world/LevelFixture.h"
#include "world/World.h"
#include "world/WorldObjectEnvironment.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using WorldFixture = BasicLevelFixture<World>;

// Copies a list into a vector, so that a comparison covers the order as well as the members.
std::vector<WorldObject*> Items(const ObjectList& list) {
    return {list.begin(), list.end()};
}

// Day or night, and the sounds that still play.
struct FakeEnvironment : WorldObjectEnvironment {
    bool day = true;
    std::set<int32_t> playing;
    std::vector<Vec3> moves;

    FakeEnvironment() { Install(this); }
    ~FakeEnvironment() override { Install(nullptr); }
    bool IsDaytime() const override { return day; }
    bool FollowSound(int32_t soundId, const Vec3& position) override {
        // False tells the object that the sound has ended, and it then drops the sound. Only
        // sounds still playing are recorded as moved.
        if (!playing.count(soundId)) return false;
        moves.push_back(position);
        return true;
    }
};

// Writes the flags directly, without the list changes that SetEnabled makes.
struct FlaggedObject : WorldObject {
    void SetFlags(uint32_t value) { flags = value; }
};

} // namespace

TEST(WorldObject, StartsActiveByDayAndNightAndInNeitherList) {
    World world;
    WorldObject object;
    EXPECT_TRUE(object.IsDayEnabled());
    EXPECT_TRUE(object.IsNightEnabled());
    EXPECT_FALSE(object.WantsUpdateList());
    EXPECT_FALSE(object.WantsDrawList());
    EXPECT_TRUE(world.updateList.empty());
    EXPECT_TRUE(world.drawList.empty());
    EXPECT_EQ(object.GetTypeIndex(), 0);
    EXPECT_EQ(object.GetModelInstance(), nullptr);
}

TEST(WorldObject, AnUnchangedWishCallsTheWorldOnlyOnce) {
    World world;
    // Declared after the world and so destroyed before it, while the lists they leave still exist.
    WorldObject a, b;
    a.SetUpdating(true);
    b.SetUpdating(true);
    // A second call would move a behind b.
    a.SetUpdating(true);
    EXPECT_EQ(Items(world.updateList), (std::vector<WorldObject*>{&a, &b}));
    a.SetDrawing(true);
    a.SetDrawing(false);
    a.SetDrawing(false);
    EXPECT_TRUE(world.drawList.empty());
    // Joining for a while keeps the wish: a joins again and moves to the end.
    a.JoinUpdateList(true);
    EXPECT_EQ(Items(world.updateList), (std::vector<WorldObject*>{&b, &a}));
    a.JoinUpdateList(false);
    // Leaving through JoinUpdateList changes membership only, where SetUpdating(false) would drop
    // the wish too.
    EXPECT_TRUE(a.WantsUpdateList());
    EXPECT_EQ(Items(world.updateList), (std::vector<WorldObject*>{&b}));
}

TEST(WorldObject, DisablingLeavesBothListsAndEnablingReturns) {
    World world;
    FlaggedObject object;
    object.SetFlags(Entity::FlagEnabled);
    object.SetUpdating(true);
    object.SetDrawing(true);
    object.SetEnabled(false);
    EXPECT_FALSE(object.IsEnabled());
    EXPECT_TRUE(world.updateList.empty());
    EXPECT_TRUE(world.drawList.empty());
    // The wishes outlast being disabled, and enabling uses them to put the object back into both
    // lists.
    EXPECT_TRUE(object.WantsUpdateList());
    EXPECT_TRUE(object.WantsDrawList());
    object.SetEnabled(true);
    EXPECT_TRUE(object.IsEnabled());
    EXPECT_EQ(Items(world.updateList), (std::vector<WorldObject*>{&object}));
    EXPECT_EQ(Items(world.drawList), (std::vector<WorldObject*>{&object}));
}

TEST(WorldObject, DestructionLeavesTheListsItJoined) {
    World world;
    WorldObject kept;
    {
        WorldObject gone;
        // gone joins ahead of kept, so its destruction has to take out the front element and leave
        // the one behind it.
        gone.SetUpdating(true);
        kept.SetUpdating(true);
        gone.SetDrawing(true);
    }
    EXPECT_EQ(Items(world.updateList), (std::vector<WorldObject*>{&kept}));
    EXPECT_TRUE(world.drawList.empty());
}

TEST(WorldObject, AHighTierObjectElsewhereIsDisabledAndHidden) {
    FlaggedObject object;
    // The high-tier flag outweighs the enabled flag: with both set, the object still counts as
    // disabled and hidden.
    object.SetFlags(Entity::FlagEnabled | Entity::FlagHighTierOnly);
    EXPECT_FALSE(object.IsEnabled());
    EXPECT_TRUE(object.IsHidden());
    object.SetFlags(Entity::FlagEnabled);
    EXPECT_TRUE(object.IsEnabled());
    EXPECT_FALSE(object.IsHidden());
    object.SetFlags(Entity::FlagEnabled | Entity::FlagHidden);
    EXPECT_TRUE(object.IsHidden());
}

TEST(WorldObject, DayAndNightPropertiesChooseWhenItActs) {
    FakeEnvironment environment;
    WorldFixture f;
    int32_t day = f.S("dayEnabled"), night = f.S("nightEnabled"), other = f.S("Other");
    f.Install();
    EntityRecordDesc nightOnly;
    nightOnly.properties = {Property(day, 2, {IntValue(0)}), Property(night, 2, {IntValue(1)})};
    EntityRecordDesc plain;
    // Has neither of the two properties, so b keeps its default of acting by day and by night.
    plain.properties = {Property(other, 2, {IntValue(0)})};
    auto* a = new WorldObject;
    auto* b = new WorldObject;
    for (auto [object, record] : {std::pair{a, &nightOnly}, std::pair{b, &plain}}) {
        f.owned.emplace_back(object);
        ASSERT_TRUE(f.ReadInto(*object, *record));
        // The day and night settings are taken from the properties, so this has to follow the
        // reading of the record.
        object->ReadStateProperties();
    }
    EXPECT_FALSE(a->IsDayEnabled());
    EXPECT_TRUE(a->IsNightEnabled());
    EXPECT_FALSE(a->IsActiveAtTimeOfDay());
    EXPECT_TRUE(b->IsActiveAtTimeOfDay());
    environment.day = false;
    EXPECT_TRUE(a->IsActiveAtTimeOfDay());
    EXPECT_TRUE(b->IsActiveAtTimeOfDay());
}

TEST(WorldObject, AnAttachedSoundFollowsUntilItEnds) {
    FakeEnvironment environment;
    WorldObject object;
    // 8 is left out, so it counts as ended at the first update although its 500 ms are not over.
    environment.playing = {7, 9};
    object.AttachTimedSound(7, 0);
    object.AttachTimedSound(8, 500);
    object.AttachTimedSound(9, 0);
    ASSERT_EQ(object.GetAttachedSounds().size(), 3u);
    // A duration of 0 stands for UntilSoundEndsMs. The two expiries differ by that less 500, less
    // the time that passed between the two calls, for which 1000 ms are allowed.
    EXPECT_GE(object.GetAttachedSounds()[0].expiryMs - object.GetAttachedSounds()[1].expiryMs,
              WorldObject::UntilSoundEndsMs - 500 - 1000);
    // The ended sound 8 goes; the one behind it is examined in the same update.
    object.Update(16);
    ASSERT_EQ(object.GetAttachedSounds().size(), 2u);
    EXPECT_EQ(object.GetAttachedSounds()[1].soundId, 9);
    // One move each for sounds 7 and 9. Had removing 8 made the loop skip its successor, there
    // would be only one.
    EXPECT_EQ(environment.moves.size(), 2u);
    environment.playing.erase(7);
    object.Update(16);
    ASSERT_EQ(object.GetAttachedSounds().size(), 1u);
    EXPECT_EQ(object.GetAttachedSounds()[0].soundId, 9);
}

TEST(WorldObject, WithoutAnEnvironmentItIsDayAndNoSoundPlays) {
    WorldObject object;
    object.AttachTimedSound(1, 0);
    // With nobody to say that the sound still plays, it counts as ended and goes at the first
    // update.
    object.Update(16);
    EXPECT_TRUE(object.GetAttachedSounds().empty());
    EXPECT_TRUE(object.IsActiveAtTimeOfDay());
}

TEST(WorldObject, MapSlotNamesGiveTheirKinds) {
    const auto& names = WorldObject::MapSlotNames();
    // The place in this table is not always the kind: "<Ambient>" stands first, yet its kind is 1.
    EXPECT_STREQ(names[0].c_str(), "<Ambient>");
    EXPECT_STREQ(names[11].c_str(), "<Displacement>");
    // A known name decides the kind whatever the position and its case: "<bump>" at 5 gives 2. Any
    // other name falls back to the position, so "Diffuse" without brackets at 4 gives 4.
    struct Case {
        const char* name;
        int position;
        int kind;
    };
    for (Case c :
         {Case{"<Diffuse>", 5, 0}, Case{"<Ambient>", 5, 1}, Case{"<bump>", 5, 2},
          Case{"<SpecularCol>", 0, 3}, Case{"<SpecularLvl>", 0, 4}, Case{"<Glossiness>", 0, 5},
          Case{"<SelfIllum>", 0, 6}, Case{"<Opacity>", 0, 7}, Case{"<FilterCol>", 0, 8},
          Case{"<Reflection>", 0, 9}, Case{"<Refraction>", 0, 10}, Case{"<Displacement>", 0, 11},
          Case{"Diffuse", 4, 4}, Case{"", 3, 3}})
        EXPECT_EQ(WorldObject::MapKindOf(PooledString(c.name), c.position), c.kind) << c.name;
}

TEST(World, ListsMoveAJoiningObjectToTheEndAndIgnoreNull) {
    World world;
    WorldObject a, b, c;
    world.SetInUpdateList(&a, true);
    world.SetInUpdateList(&b, true);
    world.SetInUpdateList(&c, true);
    // Joining again moves a from the front to the end and does not enter it twice.
    world.SetInUpdateList(&a, true);
    world.SetInUpdateList(nullptr, true);
    EXPECT_EQ(Items(world.updateList), (std::vector<WorldObject*>{&b, &c, &a}));
    world.SetInUpdateList(&c, false);
    // Taking out an object that is no longer in the list changes nothing.
    world.SetInUpdateList(&c, false);
    world.SetInUpdateList(nullptr, false);
    EXPECT_EQ(Items(world.updateList), (std::vector<WorldObject*>{&b, &a}));
    EXPECT_TRUE(world.updateList.Contains(&a));
    EXPECT_FALSE(world.updateList.Contains(&c));
    world.SetInDrawList(&c, true);
    EXPECT_EQ(Items(world.drawList), (std::vector<WorldObject*>{&c}));
}

TEST(World, IsTheInstanceWhileItLives) {
    EXPECT_EQ(World::GetInstance(), nullptr);
    {
        World world;
        EXPECT_EQ(World::GetInstance(), &world);
        // A world is also the current scene, and both pointers are cleared when it goes.
        EXPECT_EQ(LevelScene::GetCurrent(), &world);
    }
    EXPECT_EQ(World::GetInstance(), nullptr);
    EXPECT_EQ(LevelScene::GetCurrent(), nullptr);
}

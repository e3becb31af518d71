/*
 * Checks level objects through the state they leave behind after loading, mostly from records
 * built in memory. Names are registered with the fixture before Install, then a record is read
 * into an object and LoadProperties turns it into fields, links or a place in a list. The current
 * level definition, the spawn areas and the light lists are shared by all objects of their class,
 * so the tests for the two lists clear them before they start.
 */
#include "game/objects/InDoorArea.h"
#include "game/objects/LevelDef.h"
#include "game/objects/LodCutoff.h"
#include "game/objects/NPCSpawnArea.h"
#include "game/objects/PointLight.h"
#include "scene/models/ModelInstance.h"
#include "tests/world/LevelFixture.h"

#include <gtest/gtest.h>

TEST(LevelDef, TheNewestIsCurrentAndIsPlayableComesFromItsProperty) {
    LevelFixture f;
    int32_t playable = f.S("IsPlayable");
    f.Install();
    auto* level = new LevelDef;
    auto* other = new LevelDef;
    // Constructing a definition is enough to make it current; neither has read a record or loaded
    // anything yet.
    EXPECT_EQ(LevelDef::GetCurrent(), other);
    EntityRecordDesc record;
    record.properties = {Property(playable, 2, {IntValue(1)})};
    ASSERT_TRUE(f.ReadInto(*level, record));
    level->LoadProperties();
    // Loaded without a record, so the property is absent and the level counts as not playable.
    other->LoadProperties();
    EXPECT_TRUE(level->IsPlayable());
    EXPECT_FALSE(other->IsPlayable());
    // Any level definition that goes leaves none current, even one that was not.
    delete level;
    EXPECT_EQ(LevelDef::GetCurrent(), nullptr);
    delete other;
    EXPECT_EQ(LevelDef::GetCurrent(), nullptr);
}

TEST(InDoorArea, FogLinkResolvesInTheLevelAndTheBoxHoldsItsFaces) {
    LevelFixture f;
    int32_t fog = f.S("fog");
    f.Install();
    EntityRecordDesc target;
    target.id = 40;
    Entity* fogObject = f.Read(target);
    EntityRecordDesc linked, broken;
    linked.properties = {Property(fog, 2, {IntValue(40)})};
    broken.properties = {Property(fog, 2, {IntValue(41)})};
    // The three cases of a link: to an object that exists, to an id nobody has, and no record at
    // all.
    InDoorArea* areas[3] = {new InDoorArea, new InDoorArea, new InDoorArea};
    ASSERT_TRUE(f.ReadInto(*areas[0], linked));
    ASSERT_TRUE(f.ReadInto(*areas[1], broken));
    for (InDoorArea* area : areas) {
        f.owned.emplace_back(area);
        area->LoadProperties();
    }
    EXPECT_EQ(areas[0]->GetLinkedObject(), fogObject);
    EXPECT_EQ(areas[1]->GetLinkedObject(), nullptr);
    EXPECT_EQ(areas[2]->GetLinkedObject(), nullptr);

    areas[0]->SetBounds({{-1, -2, -3}, {1, 2, 3}});
    const AxisBox& box = areas[0]->GetBounds();
    struct Case {
        Vec3 point;
        bool inside;
    };
    // The box includes its faces: both extreme corners are inside, while 1.001 on x, just past the
    // face at 1, is out.
    for (Case c :
         {Case{{0, 0, 0}, true}, Case{{1, 2, 3}, true}, Case{{-1, -2, -3}, true},
          Case{{1.001f, 0, 0}, false}, Case{{0, -2.001f, 0}, false}, Case{{0, 0, 3.5f}, false}})
        EXPECT_EQ(box.Contains(c.point), c.inside)
            << c.point.x << " " << c.point.y << " " << c.point.z;
}

// Areas enter the shared list when they are constructed; the test never adds them. Both live on
// the stack, so the list is cleared before they go out of scope.
TEST(NPCSpawnArea, StopAllStopsEveryAreaAndClearAllForgetsThem) {
    NPCSpawnArea::ClearAll();
    NPCSpawnArea a, b;
    a.active = b.active = a.paused = true;
    a.finished = true;
    NPCSpawnArea::StopAll();
    EXPECT_FALSE(a.active);
    EXPECT_FALSE(b.active);
    EXPECT_FALSE(a.paused);
    EXPECT_FALSE(a.finished);
    // Stopping also arms this flag again, besides clearing the running state.
    EXPECT_TRUE(a.firstPending);
    NPCSpawnArea::ClearAll();
    EXPECT_EQ(NPCSpawnArea::spawnAreas.size(), 0u);
}

TEST(PointLight, LightsJoinTheListOfTheirTypeWhenLoaded) {
    LevelFixture f;
    int32_t type = f.S("Type");
    f.Install();
    PointLight::ClearLists();
    std::vector<PointLight*> lights;
    // The value -1 stands for a record without the property. The lists keep loading order, which
    // is why lights 0 and 4, then 1 and 3, are expected below.
    for (int32_t value : {1, 0, 2, -1, 1}) {
        auto* light = new PointLight;
        f.owned.emplace_back(light);
        EntityRecordDesc record;
        if (value >= 0) record.properties = {Property(type, 2, {IntValue(value)})};
        ASSERT_TRUE(f.ReadInto(*light, record));
        light->LoadProperties();
        lights.push_back(light);
    }
    // Without "Type" a light is a tint light; other types join no list.
    EXPECT_EQ(PointLight::sceneLights, (std::vector<PointLight*>{lights[0], lights[4]}));
    EXPECT_EQ(PointLight::tintLights, (std::vector<PointLight*>{lights[1], lights[3]}));
    PointLight::ClearLists();
    EXPECT_TRUE(PointLight::sceneLights.empty());
    EXPECT_TRUE(PointLight::tintLights.empty());
}

TEST(LodCutoff, ApplyReplacesThePositiveDistancesAndSetsTheCutoff) {
    LevelFixture f;
    const int32_t lod2 = f.S("LOD2"), lod4 = f.S("LOD4"), cutoff = f.S("Cutoff");
    const int32_t defaultCutoff = f.S("DefaultCutoff");
    f.Install();
    // This definition becomes the current one, and its cutoff of 250 is what a negative cutoff
    // falls back to.
    LevelDef level;
    EntityRecordDesc levelRecord;
    levelRecord.properties = {Property(defaultCutoff, 0, {FloatValue(250.0f)})};
    ASSERT_TRUE(f.ReadInto(level, levelRecord));
    level.LoadProperties();
    // A positive cutoff switches culling on at that distance, 0 switches it off and leaves the
    // model's distance alone, and a negative one uses the level's default.
    const struct {
        float cutoff;
        uint8_t distanceCull;
        float cullDistance;
    } cases[] = {{80.0f, 1, 80.0f}, {0.0f, 0, 500.0f}, {-1.0f, 1, 250.0f}};
    for (const auto& c : cases) {
        LodCutoff lod;
        EntityRecordDesc record;
        record.properties = {Property(lod2, 0, {FloatValue(12.0f)}),
                             Property(lod4, 0, {FloatValue(-3.0f)}),
                             Property(cutoff, 0, {FloatValue(c.cutoff)})};
        ASSERT_TRUE(f.ReadInto(lod, record));
        lod.LoadProperties();
        ModelInstance model;
        // A value that no case sets, so an untouched distance can be told apart.
        model.cullDistance = 500.0f;
        lod.Apply(&model);
        lod.Apply(nullptr);
        // LOD2 is 12 and replaces the first distance. LOD4 is -3, not positive, so the third stays
        // at 70, as do the two without a property.
        EXPECT_EQ(model.lodDistances, (std::array<float, 4>{12.0f, 50.0f, 70.0f, 90.0f}));
        EXPECT_EQ(model.distanceCull, c.distanceCull) << c.cutoff;
        EXPECT_EQ(model.cullDistance, c.cullDistance) << c.cutoff;
    }
}

// The countryside level ("a03") as the build makes it, beside the town ("a04"): it loads whole;
// it holds the town's item definitions by name and in the same order, as the saves' inventory
// block needs; its trip trigger and lost room pair with the town's; its river's banks stop the
// walkers but for the bridge.
#include "engine/core/FileStream.h"
#include "engine/core/MappedFileStream.h"
#include "scene/collision/CollisionWorld.h"
#include "tests/world/LevelFileFixture.h"
#include "world/LevelTypeDesc.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<OwningScene> LoadLevel(const char* name) {
    const std::string path = std::string(TARNWICK_GAMEDATA_DIR) + "/levels/" + name + ".bquarn";
    FileStream stream(PooledString(path.c_str()), FileStream::ModeRead, PooledString(name));
    stream.Open();
    EXPECT_TRUE(stream.IsOpen()) << path;
    auto scene = std::make_unique<OwningScene>();
    EXPECT_TRUE(scene->Load(stream)) << path;
    EXPECT_EQ(stream.Tell(), stream.GetSize()) << path;
    stream.Close();
    return scene;
}

const char* TypeOf(const Entity& entity) {
    const LevelTypeDesc* type = entity.GetTypeRecord();
    return type && type->GetName() ? type->GetName()->c_str() : "";
}

// The names of the level's entities of a type, in the level's order.
std::vector<std::string> NamesOfType(const LevelScene& scene, const std::string& type) {
    std::vector<std::string> names;
    for (const Entity* entity : scene.entities)
        if (entity && type == TypeOf(*entity)) names.emplace_back(entity->GetName()->c_str());
    return names;
}

Entity* OnlyOfType(const LevelScene& scene, const std::string& type) {
    Entity* found = nullptr;
    for (Entity* entity : scene.entities) {
        if (!entity || type != TypeOf(*entity)) continue;
        EXPECT_EQ(found, nullptr) << "a second " << type;
        found = entity;
    }
    EXPECT_NE(found, nullptr) << "no " << type;
    return found;
}

std::string Text(const Entity& entity, const char* key) {
    PooledString value("");
    entity.GetStringProperty(PooledString(key), value);
    return value.c_str();
}

int32_t Int(const Entity& entity, const char* key) {
    int32_t value = -100;
    entity.GetIntProperty(PooledString(key), value);
    return value;
}

TEST(CountrysideGameData, TheCountrysideLoadsWithWhatItsPlayerAndTravelNeed) {
    const auto scene = LoadLevel("a03");
    EXPECT_STREQ(scene->sceneName.c_str(), "a03");
    // The level definition and music, the player and his horse with their definitions, the
    // blob shadows' material, the revolver, its round and the three cameras; the town's eleven
    // items; the ground, sky, river, bridge and the collisions of three of them; three roads; the
    // ranch's four models and their collisions; the mine and its hillside; five places; six
    // intersections and a bend; the camp's four and the lost room's four objects and the trip
    // trigger; the scrub's material, two props, area and three corners; the soft shake, the
    // souls' trail and look; a cover definition.
    EXPECT_EQ(scene->entities.GetCount(), 75u);
    const Entity* level = OnlyOfType(*scene, "leveldef");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Int(*level, "IsPlayable"), 1);
    EXPECT_NE(scene->entities.FindById(uint32_t(Int(*level, "DefaultBGMMusic"))), nullptr);
    EXPECT_NE(scene->entities.FindById(uint32_t(Int(*level, "DefaultVehicle"))), nullptr);
    EXPECT_NE(OnlyOfType(*scene, "player"), nullptr);
    EXPECT_EQ(NamesOfType(*scene, "Campsite"), std::vector<std::string>{"CampRiver"});
    EXPECT_EQ(NamesOfType(*scene, "pathRoadIntersection").size(), 6u);
}

TEST(CountrysideGameData, TheCountrysideHoldsTheTownsDefinitionsTheSavesName) {
    const auto town = LoadLevel("a04");
    const auto country = LoadLevel("a03");
    // One saved record per item of the level, in the level's order, and the stacks by name.
    const std::vector<std::string> items = NamesOfType(*town, "ItemDef");
    EXPECT_EQ(items.size(), 11u);
    EXPECT_EQ(NamesOfType(*country, "ItemDef"), items);
    // The horse by its definition's name, the player's definition and its weapon.
    for (const char* name : {"HorseDef", "PlayerDefinition", "Revolver", "BlobShadowMaterial"})
        EXPECT_NE(country->entities.FindByName(PooledString(name)), nullptr) << name;
}

TEST(CountrysideGameData, TheTripTriggersAndTheLostRoomPairTheTwoLevels) {
    const auto town = LoadLevel("a04");
    const auto country = LoadLevel("a03");
    struct Side {
        const LevelScene& scene;
        const char* other;
        const char* otherPath;
    };
    for (const Side& side :
         {Side{*town, "a03", "levels/a03.bquarn"}, Side{*country, "a04", "levels/a04.bquarn"}}) {
        SCOPED_TRACE(side.other);
        const Entity* trip = nullptr;
        for (const Entity* entity : side.scene.entities)
            if (entity && std::string(TypeOf(*entity)) == "trigger" &&
                Int(*entity, "EnableTripMode") == 1)
                trip = entity;
        ASSERT_NE(trip, nullptr);
        EXPECT_EQ(Text(*trip, "LevelToLoad"), side.other);
        // The arrival id the other level's trigger answers.
        EXPECT_EQ(Int(*trip, "tripTrigger"), 0);
        const Entity* roomId = OnlyOfType(side.scene, "LostRoomId");
        ASSERT_NE(roomId, nullptr);
        EXPECT_EQ(Text(*roomId, "Name"), "LOST_ROOM_CELLAR");
        const int32_t level = Int(*roomId, "Level");
        ASSERT_GE(level, 0);
        ASSERT_LT(size_t(level), World::LevelPathCount);
        EXPECT_STREQ(World::LevelPaths[size_t(level)], side.otherPath);
        EXPECT_NE(OnlyOfType(side.scene, "LostRoomDoor"), nullptr);
    }
}

TEST(CountrysideGameData, TheRiversBanksStopWalkersButForTheBridge) {
    const std::string path = std::string(TARNWICK_GAMEDATA_DIR) + "/collisions/river.coll";
    MappedFileStream stream{PooledString(path.c_str())};
    stream.Open();
    CollisionGeometry banks;
    banks.SetStream(&stream);
    ASSERT_EQ(banks.Load(), 0) << path;
    banks.Refresh();
    CollisionWorld world;
    world.AddObject(&banks);
    world.RebuildTree();
    Vec3 point;
    CollisionHit hit;
    // Rays across the river at a walker's knee, from the west bank eastward.
    for (const float y : {-120.0f, -40.0f, -4.0f, 4.0f, 40.0f, 120.0f})
        EXPECT_TRUE(world.RayCast({-10, y, 0.5f}, {1, 0, 0}, 20, point, hit)) << y;
    for (const float y : {-2.5f, 0.0f, 2.5f})
        EXPECT_FALSE(world.RayCast({-10, y, 0.5f}, {1, 0, 0}, 20, point, hit)) << y;
    stream.Close();
}

} // namespace

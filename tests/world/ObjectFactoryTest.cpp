/*
 * Drives the way World makes an object from the name in a level's type record. The name picks a
 * class from the class table, or a plain Entity when no row matches, and is entered in the type
 * index map, which gives one number to a name whatever its case. Some names also put the object
 * into a list of the world or into a registry. Class table and index map are shared by the whole
 * process, so the fixture resets the map before a test counts on exact indices. The last test
 * takes the same path from the folder records of a level file.
 */
#include "game/ai/Npc.h"
#include "game/ai/paths/PolyLine.h"
#include "game/characters/Player.h"
#include "game/characters/Vehicle.h"
#include "game/objects/BuiltinObjectClasses.h"
#include "game/objects/Campsite.h"
#include "game/objects/CampsiteRegistry.h"
#include "game/objects/Chest.h"
#include "game/objects/LostRoomDoor.h"
#include "game/objects/LostRoomRegistry.h"
#include "game/objects/MapIcon.h"
#include "game/objects/camera/Camera.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestStep.h"
#include "tests/world/LevelFileFixture.h"
#include "world/Deco.h"
#include "world/LevelTypeDesc.h"
#include "world/ObjectClassTable.h"
#include "world/TypeIndexMap.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <typeinfo>
#include <vector>

namespace {

// A World with the game's classes, an empty type index map and fresh registries; it owns the
// type records and objects it makes.
struct FactoryFixture {
    World world;
    CampsiteRegistry campsites;
    LostRoomRegistry lostRooms;
    // Type records point at these names, and objects at their records. A deque leaves its elements
    // in place when it grows at the end, where a vector would move them and leave the pointers
    // dangling.
    std::deque<PooledString> names;
    std::deque<LevelTypeDesc> types;
    // Declared last and so destroyed first, while the types, names, registries and world the
    // objects refer to still exist.
    std::vector<std::unique_ptr<Entity>> objects;

    FactoryFixture() {
        RegisterBuiltinObjectClasses();
        // The map outlives each test, so without the reset a name would keep the index an earlier
        // test gave it and new names would not start from 1.
        TypeIndexMap::Instance().ResetForTest();
    }

    // Makes an object as a level would, from a type record with only its name set. The fixture
    // keeps ownership, and the pointer is good until the fixture goes.
    Entity* Make(const char* typeName) {
        names.emplace_back(typeName);
        LevelTypeDesc& type = types.emplace_back();
        type.name = &names.back();
        objects.emplace_back(world.CreateObject(&type));
        return objects.back().get();
    }
    int32_t IndexOf(const char* typeName) const {
        return TypeIndexMap::Instance().Find(PooledString(typeName));
    }
};

} // namespace

TEST(ObjectFactory, BuiltinNamesTakeFixedIndicesOnce) {
    FactoryFixture f;
    World::RegisterBuiltinTypeIndices();
    struct Case {
        const char* name;
        int32_t index;
    };
    for (Case c :
         {Case{"null", 0}, Case{"deco", 2}, Case{"player", 3}, Case{"camera", 4}, Case{"marker", 5},
          Case{"npc", 6}, Case{"interactible", 7}, Case{"mapIcon", 8}, Case{"vehicle", 9}})
        EXPECT_EQ(f.IndexOf(c.name), c.index) << c.name;
    EXPECT_EQ(TypeIndexMap::Instance().Size(), 9u);
    // Registering a name with an indexed class also sets that class's static index, which is what
    // its objects report.
    EXPECT_EQ(Deco::typeIndex, 2);
    EXPECT_EQ(Player::typeIndex, 3);
    EXPECT_EQ(Npc::typeIndex, 6);
    EXPECT_EQ(MapIcon::typeIndex, 8);
    EXPECT_EQ(Vehicle::typeIndex, 9);
    // Brings the map to ten names, so the second registration has to leave both a later entry and
    // the built-in ones alone.
    f.Make("Chest");
    World::RegisterBuiltinTypeIndices();
    EXPECT_EQ(TypeIndexMap::Instance().Size(), 10u);
    EXPECT_EQ(f.IndexOf("deco"), 2);
}

TEST(ObjectFactory, FurtherNamesTakeTheNextIndexOnFirstUse) {
    FactoryFixture f;
    World::RegisterBuiltinTypeIndices();
    Entity* checkpoint = f.Make("checkpoint");
    Entity* chest = f.Make("Chest");
    // Differs from "Chest" only in case, so it finds entry 11 and adds none: the map ends at 11
    // names, not 12.
    Entity* second = f.Make("CHEST");
    EXPECT_EQ(f.IndexOf("checkpoint"), 10);
    EXPECT_EQ(f.IndexOf("chest"), 11);
    EXPECT_EQ(TypeIndexMap::Instance().Size(), 11u);
    // The name has index 10 in the map, but its class keeps no index of its own, so the object
    // reports 0.
    EXPECT_EQ(checkpoint->GetTypeIndex(), 0);
    EXPECT_EQ(chest->GetTypeIndex(), 11);
    EXPECT_NE(dynamic_cast<Chest*>(second), nullptr);
    // An indexed class reports its name's index.
    Entity* camera = f.Make("camera");
    EXPECT_EQ(camera->GetTypeIndex(), 4);
    // "camera" already had index 4 and used up no new number, so the next free one is still 12.
    // Making the first door also stores it in the class.
    EXPECT_EQ(f.Make("LostRoomDoor")->GetTypeIndex(), 12);
    EXPECT_EQ(LostRoomDoor::typeIndex, 12);
}

TEST(ObjectFactory, EveryTableNameMakesItsOwnClass) {
    FactoryFixture f;
    World::RegisterBuiltinTypeIndices();
    const auto& rows = ObjectClassTable::Instance().Rows();
    // The fixture registers the classes for every test, so an equal row count also shows that
    // repeated registration adds no second row.
    ASSERT_EQ(rows.size(), BuiltinObjectClassCount);
    for (const auto& row : rows) {
        Entity* object = f.Make(row.name.c_str());
        // Compares the exact dynamic class. A dynamic_cast would not do, as it succeeds for any
        // class derived from Entity.
        EXPECT_NE(typeid(*object), typeid(Entity)) << row.name.c_str();
        if (row.objectClass.typeIndex)
            EXPECT_EQ(object->GetTypeIndex(), f.IndexOf(row.name.c_str())) << row.name.c_str();
        else if (dynamic_cast<PolyLine*>(object)) // a poly-line kind reports "polyLine"'s
            EXPECT_EQ(object->GetTypeIndex(), PolyLine::typeIndex) << row.name.c_str();
        else
            EXPECT_EQ(object->GetTypeIndex(), 0) << row.name.c_str();
    }
    // 9 built-in names, 64 further ones.
    EXPECT_EQ(TypeIndexMap::Instance().Size(), 9u + BuiltinObjectClassCount - 8u);
    // The type name comes back in the spelling that was known first, so "DECO" reads as "deco".
    EXPECT_STREQ(f.Make("DecoDef")->GetTypeName()->c_str(), "DecoDef");
    EXPECT_STREQ(f.Make("DECO")->GetTypeName()->c_str(), "deco");
}

TEST(ObjectFactory, UnlistedNamesGivePlainEntities) {
    // The built-in indices are not registered here, so the first names made take 1, 2 and 3.
    FactoryFixture f;
    Entity* lostRoom = f.Make("lostroomid");
    Entity* campId = f.Make("CampGlobalId");
    Entity* block = f.Make("mapBlock");
    Entity* empty = f.Make("");
    LevelTypeDesc untyped;
    // The four Make calls filled slots 0 to 3, so this object is objects[4] and the one made from
    // a null record is objects[5].
    f.objects.emplace_back(f.world.CreateObject(&untyped));
    f.objects.emplace_back(f.world.CreateObject(nullptr));
    for (Entity* object : {lostRoom, campId, block, empty, f.objects[4].get(), f.objects[5].get()})
        EXPECT_EQ(typeid(*object), typeid(Entity));
    ASSERT_EQ(f.lostRooms.GetEntries().size(), 1u);
    EXPECT_EQ(f.lostRooms.GetEntries()[0].entity, lostRoom);
    // An entity that joins a registry by its type name keeps its properties, while the mapBlock,
    // in no registry, stays open to pruning.
    EXPECT_FALSE(lostRoom->GetPruneProperties());
    ASSERT_EQ(f.campsites.GetEntries().size(), 1u);
    EXPECT_EQ(f.campsites.GetEntries()[0].entity, campId);
    EXPECT_FALSE(campId->GetPruneProperties());
    EXPECT_TRUE(block->GetPruneProperties());
    EXPECT_TRUE(f.lostRooms.GetDoors().empty());
    EXPECT_TRUE(f.world.mapIcons.empty());
    // The empty name is entered once: untyped and null records share it.
    EXPECT_EQ(f.IndexOf(""), 4);
    EXPECT_EQ(TypeIndexMap::Instance().Size(), 4u);
}

TEST(ObjectFactory, MapIconsCampsitesAndDoorsJoinTheirLists) {
    FactoryFixture f;
    Entity* icon1 = f.Make("mapIcon");
    Entity* campsite = f.Make("Campsite");
    Entity* icon2 = f.Make("MAPICON");
    Entity* door = f.Make("LostRoomDoor");
    // The list follows the order of creation, and the upper-case spelling joins it too.
    EXPECT_EQ(f.world.mapIcons, (std::vector<Entity*>{icon1, icon2}));
    EXPECT_EQ(f.world.campsites, (std::vector<Entity*>{campsite}));
    EXPECT_EQ(f.campsites.GetCampsites(), (std::vector<Entity*>{campsite}));
    EXPECT_EQ(f.world.lostRoomDoors, (std::vector<Entity*>{door}));
    EXPECT_EQ(f.lostRooms.GetDoors(),
              (std::vector<LostRoomDoor*>{dynamic_cast<LostRoomDoor*>(door)}));
    // Campsite objects have a list of their own. The entries are for CampGlobalId entities, so
    // this one must not appear there.
    EXPECT_TRUE(f.campsites.GetEntries().empty());
    EXPECT_NE(dynamic_cast<Campsite*>(campsite), nullptr);
}

TEST(ObjectFactory, CharactersAreNpcsPlayersAndVehicles) {
    FactoryFixture f;
    World::RegisterBuiltinTypeIndices();
    EXPECT_FALSE(IsCharacter(nullptr));
    EXPECT_TRUE(IsCharacter(f.Make("npc")));
    EXPECT_TRUE(IsCharacter(f.Make("player")));
    EXPECT_TRUE(IsCharacter(f.Make("vehicle")));
    EXPECT_FALSE(IsCharacter(f.Make("deco")));
    EXPECT_FALSE(IsCharacter(f.Make("Chest")));
    EXPECT_FALSE(IsCharacter(f.Make("unknown")));
}

namespace {

// A World that deletes its level's objects when it goes, as the game's does.
class OwningWorld : public World {
public:
    // Runs before the base destructor, so the world's lists still exist while the deleted objects
    // take themselves out of them.
    ~OwningWorld() override { DeleteObjects(); }
};

} // namespace

TEST(ObjectFactory, ALevelFileMakesItsObjectsThroughTheFactory) {
    RegisterBuiltinObjectClasses();
    World::RegisterBuiltinTypeIndices();
    LevelFile file;
    file.level.types = {{1, file.S("deco"), 0},
                        {2, file.S("mapIcon"), 0},
                        {3, file.S("Quest"), 0},
                        {4, file.S("QuestStep"), 0},
                        {5, file.S("mapBlock"), 0}};
    FolderRecordDesc inner;
    // Step2 and Icon2 lie one folder deeper, so the checks below also show that nested folders are
    // read and searched.
    inner.children = {EntityChild(4, 14, file.S("Step2")), EntityChild(2, 15, file.S("Icon2"))};
    FolderRecordDesc folder;
    folder.children = {EntityChild(1, 10, file.S("Rock")),
                       EntityChild(2, 11, file.S("Icon1")),
                       EntityChild(3, 12, file.S("Hunt")),
                       EntityChild(4, 13, file.S("Step1")),
                       FolderChild(inner),
                       EntityChild(5, 16, file.S("Block"))};
    file.level.roots = {FolderRoot(0, folder)};
    {
        OwningWorld world;
        ASSERT_TRUE(file.LoadInto(world));
        world.InitAllObjects();
        world.FinishAllObjects();
        // Needs the objects loaded, as it looks for the quest's steps among them. It finds Step1
        // beside the quest and Step2 in the inner folder, which makes two.
        Quest::CollectAllSteps(world);
        auto named = [&](const char* name) {
            return world.entities.FindByName(PooledString(name));
        };
        auto* rock = dynamic_cast<Deco*>(named("Rock"));
        ASSERT_NE(rock, nullptr);
        // Quests step every frame for their proximity and timers.
        auto* hunted = dynamic_cast<WorldObject*>(named("Hunt"));
        // Hunt stands ahead of Rock here, although Rock comes first in the file, so the update
        // list does not follow file order.
        EXPECT_EQ(std::vector<WorldObject*>(world.updateList.begin(), world.updateList.end()),
                  (std::vector<WorldObject*>{hunted, rock}));
        EXPECT_EQ(world.drawList.size(), 1u);
        EXPECT_EQ(world.mapIcons, (std::vector<Entity*>{named("Icon1"), named("Icon2")}));
        auto* hunt = dynamic_cast<Quest*>(named("Hunt"));
        ASSERT_NE(hunt, nullptr);
        EXPECT_EQ(hunt->steps.size(), 2u);
        Entity* block = named("Block");
        EXPECT_EQ(typeid(*block), typeid(Entity));
    }
    EXPECT_EQ(World::GetInstance(), nullptr);
}

// Every object class the World's factory makes is held by a demo level that the build makes,
// unless it is listed below with the reason that no level holds it yet.
#include "engine/core/FileStream.h"
#include "game/objects/BuiltinObjectClasses.h"
#include "tests/world/LevelFileFixture.h"
#include "world/EntityProperty.h"
#include "world/LevelTypeDesc.h"
#include "world/ObjectClassTable.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <map>
#include <set>
#include <string>

namespace {

// The factory's classes that no demo level holds yet, each with what is missing; a row goes as
// soon as a level holds its class.
const std::map<std::string, std::string> NotYetHeld = {
    {"ProcTaxiDestination", "not yet: the taxi stand and its destinations"},
    {"ProcTaxiDestinationGroup", "not yet: the taxi's traveller groups"},
    {"NPCSpawnArea", "not yet: the spawn areas of townsfolk about the player"},
    {"RouteDef", "not yet: the race's and the convoy's routes"},
    {"AIWaypoint", "not yet: the way points of the countryside's routes"},
    {"InteractionTrigger", "not yet: a usable place in the countryside (the mine entrance)"},
    {"soundEmitterComp", "not yet: a positioned sound of the countryside (the river)"},
};

std::string GameFile(const std::string& name) {
    return std::string(TARNWICK_GAMEDATA_DIR) + "/" + name;
}

// The built levels: every levels/*.bquarn of the game data.
std::set<std::string> BuiltLevels() {
    std::set<std::string> names;
    if (DIR* folder = opendir(GameFile("levels").c_str())) {
        while (const dirent* entry = readdir(folder)) {
            const std::string name = entry->d_name;
            const std::string suffix = ".bquarn";
            if (name.size() > suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                names.insert(name);
        }
        closedir(folder);
    }
    return names;
}

// The object's type and those of the objects nested in its list-valued properties.
void AddTypes(const Entity& object, std::set<std::string>& held) {
    if (const LevelTypeDesc* type = object.GetTypeRecord(); type && type->GetName())
        held.insert(type->GetName()->c_str());
    if (!object.GetProperties()) return;
    for (const EntityProperty& property : *object.GetProperties())
        for (uint32_t i = 0; i < property.GetCount(); ++i)
            if (const Entity* nested = property.GetObject(i)) AddTypes(*nested, held);
}

} // namespace

TEST(GameData, EveryObjectClassOfTheFactoryIsHeldByADemoLevelOrNamedWithItsReason) {
    RegisterBuiltinObjectClasses();
    std::set<std::string> factory;
    for (const ObjectClassTable::Row& row : ObjectClassTable::Instance().Rows())
        factory.insert(row.name.c_str());
    ASSERT_EQ(factory.size(), BuiltinObjectClassCount);

    const std::set<std::string> levels = BuiltLevels();
    ASSERT_TRUE(levels.count("a04.bquarn")) << "the first level is built";
    std::set<std::string> held;
    for (const std::string& level : levels) {
        SCOPED_TRACE(level);
        const std::string path = GameFile("levels/" + level);
        FileStream stream(PooledString(path.c_str()), FileStream::ModeRead,
                          PooledString(level.c_str()));
        stream.Open();
        ASSERT_TRUE(stream.IsOpen());
        OwningScene scene;
        ASSERT_TRUE(scene.Load(stream));
        for (const Entity* object : scene.entities) AddTypes(*object, held);
    }

    for (const std::string& type : factory) {
        const bool listed = NotYetHeld.count(type) != 0;
        if (held.count(type))
            EXPECT_FALSE(listed) << type << " is held by a demo level now: take it off the list";
        else
            EXPECT_TRUE(listed) << type << " is held by no demo level and not listed with a reason";
    }
    for (const auto& [type, reason] : NotYetHeld)
        EXPECT_TRUE(factory.count(type))
            << type << " is no class of the factory (" << reason << ")";
}

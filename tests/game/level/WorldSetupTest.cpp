// A World over level files written into a temporary working folder, as the game reads them
// from the SD game folder: paths, the set-up after the file, the two sliced passes, the level
// state and the teardown.
#include "world/World.h"

#include "engine/core/KeyValue.h"
#include "engine/core/KeyValueTable.h"
#include "fx/effects/TrailManager.h"
#include "fx/particles/ParticleManager.h"
#include "game/ai/paths/PathNetwork.h"
#include "game/objects/AmbientMap.h"
#include "game/objects/BuiltinObjectClasses.h"
#include "game/objects/CampsiteRegistry.h"
#include "game/objects/FogManager.h"
#include "game/objects/InDoorArea.h"
#include "game/objects/LostRoomRegistry.h"
#include "game/objects/PointLight.h"
#include "game/objects/SoulPool.h"
#include "game/objects/camera/CameraManager.h"
#include "game/quests/Inventory.h"
#include "game/script/LuaManager.h"
#include "gui/FloatingTextManager.h"
#include "platform/AndroidLog.h"
#include "scene/graph/RenderScene.h"
#include "scene/graph/SceneBatch.h"
#include "sound/MusicManager.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestClock.h"
#include "tests/world/LevelFileFixture.h"
#include "world/AmbientMapTexture.h"
#include "world/ObjectClassTable.h"
#include "world/PlaceholderTextTable.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <unistd.h>

namespace {

// Level files under levels/ of a temporary folder that is the working directory while the
// fixture lives.
class WorldTest : public ::testing::Test {
protected:
    // The old working directory is stored before the move, because TearDown has no other way back.
    // Level paths such as levels/a04.bquarn are relative, so they resolve inside the temporary
    // folder only after the chdir.
    void SetUp() override {
        RegisterBuiltinObjectClasses();
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    }
    // The working directory belongs to the whole process, so it is put back here, before the
    // folder member is destroyed with the fixture. Otherwise later tests would start in this
    // test's folder.
    void TearDown() override { ASSERT_EQ(chdir(previous), 0); }

    // The path is relative to the temporary folder, which is also the working directory, so a test
    // can pass the same string to LoadLevel.
    void Write(const std::string& path, const LevelFile& file) {
        const std::vector<uint8_t> bytes = file.Bytes();
        folder.Write(path, std::string(bytes.begin(), bytes.end()));
    }
    // One folder holding the children.
    static void SetChildren(LevelFile& file, std::vector<FolderChildDesc> children) {
        // Replaces the roots instead of adding to them, so the file holds exactly the children of
        // the last call. The type list is separate, and tests fill it themselves.
        FolderRecordDesc root;
        root.children = std::move(children);
        file.level.roots = {FolderRoot(0, root)};
    }
    // Loads and runs Init and both passes to their end.
    static void LoadWhole(World& world, const char* path) {
        world.LoadLevel(path);
        // The order is fixed: the file, then Init, then the first pass until it returns true, and
        // only then the second. Tests call this after failed loads too, so each stage has to cope
        // with a world that holds nothing.
        world.Init();
        // The limit of 1000 calls keeps a pass that never returns true from hanging the run.
        // Reaching it is not reported here, so such a failure shows up in the expectations of the
        // calling test.
        for (int i = 0; i < 1000 && !world.InitLevelStep(); ++i) {
        }
        for (int i = 0; i < 1000 && !world.FinishLevelStep(); ++i) {
        }
    }

    TempDir folder;
    char previous[PATH_MAX] = {};
};

} // namespace

TEST_F(WorldTest, TheLevelPathGivesTheNameAndTheIndex) {
    LevelFile file;
    SetChildren(file, {});
    for (const char* path : {"levels/a03.bquarn", "levels/a04_ranchdungeon.bquarn",
                             "levels/other.bquarn", "levels/A04.BQUARN"})
        Write(path, file);
    // The expected name is the second piece of the path in lower case: LEVELS/A03.BQUARN gives a03
    // and index 0. A name the table does not know still becomes the level name but leaves the
    // index alone.
    struct Case {
        const char* path;
        const char* name;
        int32_t index; // after a world at index 2
    };
    const Case cases[] = {
        {"LEVELS/A03.BQUARN", "a03", 0},
        {"levels/a04_ranchdungeon.bquarn", "a04_ranchdungeon", 6},
        {"levels/other.bquarn", "other", 2}, // outside the table: kept
        {"a05", "", 2},                      // no second piece
    };
    for (const Case& c : cases) {
        World world;
        // Every case starts in a new World already at index 2, so a kept index reads as 2 and
        // cannot be mistaken for the 0 of a03. The index comes from the path alone, so no a05 file
        // has to exist.
        world.LoadLevel("levels/a05.bquarn"); // index 2, though the file is missing
        world.LoadLevel(c.path);
        EXPECT_EQ(world.GetLevelName(), c.name) << c.path;
        EXPECT_EQ(world.GetLevelIndex(), c.index) << c.path;
    }
}

TEST_F(WorldTest, UnsafeMissingAndDamagedLevelsLeaveAnEmptyWorld) {
    LevelFile file;
    // The child is named Player so that a damaged file taken in part would show, either in the
    // entity count or as a player.
    SetChildren(file, {EntityChild(1, 5, file.S("Player"))});
    file.level.types = {{1, file.S("deco"), 0}};
    std::vector<uint8_t> bytes = file.Bytes();
    // Dropping the last three bytes leaves a file that opens but ends too early. This separates
    // the damaged case from the missing one, which logs a different message.
    bytes.resize(bytes.size() - 3);
    folder.Write("levels/cut.bquarn", std::string(bytes.begin(), bytes.end()));
    struct Case {
        const char* path;
        const char* log;
    };
    const Case cases[] = {
        {"../levels/cut.bquarn", "World: the level path ../levels/cut.bquarn is refused"},
        {"/etc/passwd", "World: the level path /etc/passwd is refused"},
        {"levels/none.bquarn", "World: cannot open the level levels/none.bquarn"},
        {"levels/cut.bquarn", "World: the level levels/cut.bquarn is damaged"},
    };
    for (const Case& c : cases) {
        // The capture is cleared for each case, so a message logged by an earlier path cannot
        // satisfy this one's check.
        AndroidLogClearCapture();
        World world;
        LoadWhole(world, c.path);
        EXPECT_TRUE(AndroidLogContains("KESTRIN", c.log)) << c.path;
        EXPECT_EQ(world.entities.GetCount(), 0u) << c.path;
        EXPECT_EQ(world.GetPlayer(), nullptr) << c.path;
    }
}

// Empty names have their place in the order (first), so that the sort is given a strict weak
// order whatever the level's names.
TEST_F(WorldTest, CheckpointsWithEmptyNamesSortFirst) {
    LevelFile file;
    file.level.types = {{1, file.S("checkpoint"), 0}};
    // Two of the five names are empty, and they are mixed in among the others, so the sort has to
    // compare empty with empty as well as empty with text. The ids follow the file order, which is
    // not the expected one.
    SetChildren(file, {EntityChild(1, 10, file.S("b")), EntityChild(1, 11, file.S("")),
                       EntityChild(1, 12, file.S("A")), EntityChild(1, 13, file.S("")),
                       EntityChild(1, 14, file.S("c"))});
    Write("levels/a04.bquarn", file);

    World world;
    LoadWhole(world, "levels/a04.bquarn");
    const EntityTable<Entity>& checkpoints = world.GetCheckpoints();
    ASSERT_EQ(checkpoints.GetCount(), 5u);
    const char* const order[] = {"", "", "A", "b", "c"};
    for (uint32_t i = 0; i < 5; ++i) {
        // An empty name is still a name object and not null; the assertion also guards the c_str
        // call below.
        const PooledString* name = checkpoints[i]->GetName();
        ASSERT_NE(name, nullptr) << i;
        EXPECT_STREQ(name->c_str(), order[i]) << i;
    }
}

TEST_F(WorldTest, InitSortsCheckpointsBoxesIndoorAreasAndGroupsUrbanNodes) {
    LevelFile file;
    // The class name of a type decides which list of the World its objects end up in. The first
    // argument of EntityChild picks the type, the second is the object's id.
    file.level.types = {{1, file.S("checkpoint"), 0},
                        {2, file.S("inDoorArea"), 0},
                        {3, file.S("pathUrban"), 0},
                        {4, file.S("npc"), 0}};
    FolderChildDesc area = EntityChild(2, 20, file.S("room"));
    area.entity.position[0] = 10.0f;
    // A quarter turn about z.
    area.entity.rotation[2] = std::sin(0.7853982f);
    // A quaternion holds the sine and cosine of half the angle, so 0.7853982, an eighth of a turn,
    // gives the quarter turn.
    area.entity.rotation[3] = std::cos(0.7853982f);
    area.entity.scale[0] = 4.0f;
    area.entity.scale[1] = 2.0f;
    area.entity.scale[2] = 2.0f;
    SetChildren(file, {EntityChild(1, 10, file.S("b")), EntityChild(1, 11, file.S("A")),
                       EntityChild(1, 12, file.S("c")), area, EntityChild(3, 30, file.S("u1")),
                       EntityChild(3, 31, file.S("u2")), EntityChild(4, 40, file.S("n"))});
    Write("levels/a04.bquarn", file);

    World world;
    LoadWhole(world, "levels/a04.bquarn");
    const EntityTable<Entity>& checkpoints = world.GetCheckpoints();
    ASSERT_EQ(checkpoints.GetCount(), 3u);
    EXPECT_STREQ(checkpoints[0]->GetName()->c_str(), "A");
    EXPECT_STREQ(checkpoints[1]->GetName()->c_str(), "b");
    EXPECT_STREQ(checkpoints[2]->GetName()->c_str(), "c");

    ASSERT_EQ(world.indoorAreas.size(), 1u);
    const AxisBox& box = static_cast<InDoorArea*>(world.indoorAreas[0])->GetBounds();
    // The scale 4, 2, 2 gives half sizes of 2, 1, 1. The quarter turn about z swaps the first two
    // to 1, 2, 1, and around the centre (10, 0, 0) that spans 9 to 11, -2 to 2 and -1 to 1.
    // Without the rotation x would run from 8 to 12.
    const float expected[2][3] = {{9, -2, -1}, {11, 2, 1}};
    const float got[2][3] = {{box.min.x, box.min.y, box.min.z}, {box.max.x, box.max.y, box.max.z}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(got[i][j], expected[i][j], 1e-5f) << i << j;

    // Two nodes without links reach nothing: two networks of one node each.
    EXPECT_EQ(world.GetUrbanNetworkCount(), 2u);
    // The npc counts as a character without becoming the player. In the other tests a plain deco
    // named Player does become it, so a level with no object of that name has none.
    ASSERT_EQ(world.characters.size(), 1u);
    EXPECT_EQ(world.GetPlayer(), nullptr);
    // The default camera is active without a player to follow.
    ASSERT_NE(CameraManager::GetInstance(), nullptr);
    EXPECT_NE(CameraManager::GetInstance()->GetActiveCamera(), nullptr);
}

TEST_F(WorldTest, ThePassesRunInThirtyMillisecondSlicesWithoutAPlayer) {
    // The rows are static, so they outlive this test whether or not the class table goes on
    // pointing at them.
    static const ObjectClass slow[] = {
        {"slowObject", [](const LevelTypeDesc* type) -> Entity* { return new SlowEntity(type); },
         nullptr, nullptr}};
    // The class table is shared by the whole process, so a repeated run of this test finds the
    // class already there and must not register it twice.
    if (!ObjectClassTable::Instance().Find(PooledString("slowObject")))
        ObjectClassTable::Instance().Register(slow);
    // Declared before the World and therefore destroyed after it, so the clock outlives the
    // objects that reach it through the static pointer.
    TestClock clock;
    SlowEntity::clock = &clock;
    LevelFile file;
    file.level.types = {{1, file.S("slowObject"), 0}};
    std::vector<FolderChildDesc> children;
    for (int i = 0; i < 5; ++i) children.push_back(EntityChild(1, 10 + i, file.S("s")));
    SetChildren(file, children);
    Write("levels/a06.bquarn", file);

    World world;
    world.LoadLevel("levels/a06.bquarn");
    world.Init();
    // Both counters start at 1 because the call that returns true ends its loop without counting
    // itself: false, false, true makes 3.
    int initSteps = 1, finishSteps = 1;
    while (!world.InitLevelStep()) ++initSteps;
    while (!world.FinishLevelStep()) ++finishSteps;
    EXPECT_EQ(initSteps, 3); // two objects a slice: 2, 2, 1
    EXPECT_EQ(finishSteps, 3);
    EXPECT_EQ(world.GetPlayer(), nullptr);
    EXPECT_EQ(world.GetLevelIndex(), 3);
    // The static pointer would otherwise go on pointing at a local clock that is gone.
    SlowEntity::clock = nullptr;
}

TEST_F(WorldTest, TheLevelStateRoundTripsAndLoadingEmptiesTheDestroyQueue) {
    LevelFile file;
    file.level.types = {{1, file.S("deco"), 0}};
    SetChildren(file, {EntityChild(1, 10, file.S("Player")), EntityChild(1, 11, file.S("spare"))});
    Write("levels/a04.bquarn", file);
    World world;
    LoadWhole(world, "levels/a04.bquarn");
    ASSERT_NE(world.GetPlayer(), nullptr);

    KeyValueTable table;
    world.SaveLevelState(table, false);
    const KeyValue& script = table.GetValue(PooledString("levelScript"));
    EXPECT_EQ(script.type, KeyValue::TypeBlob);
    ASSERT_TRUE(script.blob);
    EXPECT_GT(script.blob->Size(), 0u); // the music state

    Entity* spare = world.entities.FindByName(PooledString("spare"));
    ASSERT_NE(spare, nullptr);
    // The test never calls DestroyAllQueued itself, so an empty queue and a missing spare below
    // have to be the work of the load. Only the player is left, hence a count of 1.
    world.QueueDestroy(spare);
    world.LoadLevelState(table);
    EXPECT_TRUE(world.destroyQueue.empty());
    EXPECT_EQ(world.entities.FindByName(PooledString("spare")), nullptr);
    EXPECT_EQ(world.entities.GetCount(), 1u);
}

TEST_F(WorldTest, ScriptThreadsAndGlobalsLiveWithTheLevel) {
    LevelFile file;
    file.level.types = {{1, file.S("deco"), 0}};
    SetChildren(file, {EntityChild(1, 10, file.S("Player")), EntityChild(1, 11, file.S("spare"))});
    Write("levels/a04.bquarn", file);
    World world;
    LoadWhole(world, "levels/a04.bquarn");
    LuaManager* host = world.GetLuaHost();
    ASSERT_NE(host, nullptr);
    // The Wait keeps the thread suspended, so it is still active when its object is destroyed
    // below. The global is 7 at the time of the save.
    ASSERT_TRUE(host->RunChunk("saved = 7 function waits() Wait(100000) end", "level"));
    KeyValueTable table;
    world.SaveLevelState(table, false);
    // Changed after the save, so the 7 asserted at the end can only have come back from the saved
    // state.
    ASSERT_TRUE(host->RunChunk("saved = 8", "level"));

    // A thread of an object that goes is dropped with it.
    Entity* spare = world.entities.FindByName(PooledString("spare"));
    ASSERT_NE(spare, nullptr);
    // The current object is set before the thread starts, because the thread is to belong to it.
    // Destroying spare then has to end the thread and clear the current object too, or both would
    // refer to an object that is gone.
    host->SetThis(spare);
    ASSERT_EQ(host->StartThread(host->GetFunctionRef("waits")), LuaManager::Started);
    world.QueueDestroy(spare);
    world.DestroyAllQueued();
    EXPECT_FALSE(host->AnyThreadActive());
    EXPECT_EQ(host->GetThis(), nullptr);

    // The globals come back with the level state.
    world.LoadLevelState(table);
    // A failed Lua assert raises an error, which ends the chunk, so the comparison is made inside
    // the script and reported through the result of RunChunk.
    ASSERT_TRUE(host->RunChunk("assert(saved == 7)", "level"));
}

TEST_F(WorldTest, TeardownLeavesNoProcessWidePointerBehind) {
    LevelFile file;
    file.level.types = {{1, file.S("deco"), 0}, {2, file.S("Campsite"), 0}};
    SetChildren(file, {EntityChild(1, 10, file.S("Player")), EntityChild(2, 11, file.S("camp"))});
    Write("levels/a04.bquarn", file);
    {
        World world;
        LoadWhole(world, "levels/a04.bquarn");
        // These pointers are checked while the World lives, in an inner scope that ends its life.
        // Without that, the null checks after the scope would also pass if nothing had ever been
        // set.
        EXPECT_EQ(World::GetInstance(), &world);
        EXPECT_EQ(AmbientMapTexture::GetCurrent(), &world.GetAmbientMapTexture());
        EXPECT_NE(RenderScene::GetInstance(), nullptr);
        EXPECT_NE(SceneBatch::GetInstance(), nullptr);
        EXPECT_EQ(CampsiteRegistry::GetInstance()->GetCampsites().size(), 1u);
    }
    EXPECT_EQ(World::GetInstance(), nullptr);
    EXPECT_EQ(AmbientMapTexture::GetCurrent(), nullptr);
    EXPECT_EQ(RenderScene::GetInstance(), nullptr);
    EXPECT_EQ(SceneBatch::GetInstance(), nullptr);
    EXPECT_EQ(CameraManager::GetInstance(), nullptr);
    EXPECT_EQ(CampsiteRegistry::GetInstance(), nullptr);
    EXPECT_EQ(LostRoomRegistry::GetInstance(), nullptr);
    EXPECT_EQ(SoulPool::GetInstance(), nullptr);
    EXPECT_EQ(MusicManager::GetInstance(), nullptr);
    EXPECT_EQ(TrailManager::GetInstance(), nullptr);
    EXPECT_EQ(ParticleManager::GetInstance(), nullptr);
    EXPECT_EQ(Inventory::GetInstance(), nullptr);
    EXPECT_EQ(FloatingTextManager::GetInstance(), nullptr);
    EXPECT_EQ(PlaceholderTextTable::GetInstance(), nullptr);
}

TEST_F(WorldTest, ASecondLevelKeepsNoLightFogZoneOrAmbientMapOfTheFirst) {
    LevelFile first;
    first.level.types = {{1, first.S("fogarea"), 0},
                         {2, first.S("pointlight"), 0},
                         {3, first.S("ambientmap"), 0},
                         {4, first.S("light"), 0}};
    // The four objects each feed a different process-wide place: the fog zones, the tint lights,
    // the current ambient map and the scene's light slot 0.
    SetChildren(first, {EntityChild(1, 10, first.S("fog")), EntityChild(2, 11, first.S("tint")),
                        EntityChild(3, 12, first.S("map")), EntityChild(4, 13, first.S("sun"))});
    Write("levels/a04.bquarn", first);
    LevelFile second;
    second.level.types = {{1, second.S("pointlight"), 0}};
    SetChildren(second, {EntityChild(1, 20, second.S("tint"))});
    Write("levels/a05.bquarn", second);
    {
        World world;
        LoadWhole(world, "levels/a04.bquarn");
        // Shows that the first level really filled each place, so that finding them empty after
        // the teardown means something.
        EXPECT_EQ(FogManager::GetInstance()->GetZones().size(), 1u);
        EXPECT_EQ(PointLight::tintLights.size(), 1u);
        EXPECT_NE(AmbientMap::GetCurrent(), nullptr);
        EXPECT_NE(RenderScene::GetInstance()->GetLight(0), nullptr);
    }
    EXPECT_EQ(FogManager::PeekInstance(), nullptr);
    EXPECT_TRUE(PointLight::tintLights.empty());
    EXPECT_EQ(AmbientMap::GetCurrent(), nullptr);
    {
        World world;
        LoadWhole(world, "levels/a05.bquarn");
        FogManager* fog = FogManager::GetInstance();
        EXPECT_TRUE(fog->GetZones().empty());
        EXPECT_EQ(fog->GetActiveZone(), nullptr);
        ASSERT_EQ(PointLight::tintLights.size(), 1u);
        // Both levels name their light tint and both lists have one entry, so the count alone
        // would not reveal a leftover. Object 20 exists only in the second level.
        EXPECT_EQ(PointLight::tintLights[0], world.entities.FindById(20));
        EXPECT_EQ(AmbientMap::GetCurrent(), nullptr);
        // The per-step users of the lists touch only this level's objects.
        PointLight::ComputeLightAt({});
        PointLight::SetDaytime(false);
        fog->Update({}, {0, 1, 0});
        world.Update(true);
        world.Render();
    }
}

/*
 * Runs spawn areas in small worlds built from records and compares their characters, events,
 * timers and waypoints with sequences worked out by hand. Loading flattens a plan of iterations,
 * batches and rows; once started, an area prepares in one step, spawns one character at a time,
 * waits until the batch is down, pauses and goes on to the next batch or stops. SpawnWorld resets
 * the static registries and the running quest, which would otherwise carry over between tests. The
 * expected numbers depend on the exact count of steps, so extra Update calls change the results.
 */
#include "game/objects/NPCSpawnArea.h"
#include "game/script/ScriptGameplay.h"

#include "engine/core/Quat.h"
#include "game/ai/Npc.h"
#include "game/ai/paths/AIWaypoint.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Player.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "game/level/GameScriptFunctions.h"
#include "game/objects/Trigger.h"
#include "game/quests/Quest.h"
#include "game/script/EntityScriptHooks.h"
#include "game/script/LuaManager.h"
#include "scene/collision/CollisionBody.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "tests/world/LevelFixture.h"
#include "world/EntityProperty.h"
#include "world/LevelGroup.h"
#include "world/World.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// Property type codes written beside each key: flags, counts and ids go as integers, nested plans
// as objects and the box size as a vector.
constexpr int IntType = 2;
constexpr int ObjectType = 4;
constexpr int VectorType = 6;
constexpr int32_t RecordType = 1;
// The definitions are registered under these ids, and the rows of a plan refer to them by number.
constexpr int32_t NpcA = 100, NpcB = 101, Horse = 200;

// One row of a batch. An id of 0 stands for no definition; the count may be negative or huge where
// a test wants to see it bounded.
struct RowSpec {
    int32_t npcDef;
    int32_t vehicleDef;
    int32_t count;
};
using BatchSpec = std::vector<RowSpec>;
// A custom value of -1 means the iteration has no index of its own. Clearing hasBatchKey leaves
// the "batch" key out of the record, which differs from writing an empty list.
struct IterationSpec {
    int32_t custom;
    std::vector<BatchSpec> batches;
    bool hasBatchKey = true;
};

// The defaults give an area without delays, minimum, loop or view test, so a test sets only what
// it examines. The size is the full extent: 6 means 3 to either side of the centre.
struct Settings {
    bool onTouch = false;
    bool randomBatch = false;
    int32_t delayInstance = 0;
    int32_t delayBatch = 0;
    int32_t minNpcs = 0;
    bool loop = false;
    int32_t loopBatch = 0;
    bool outFrustum = false;
    bool skipFirst = false;
    Vec3 size{6.0f, 4.0f, 2.0f};
    std::vector<int32_t> links;
};

// The definitions outlive the World, which deletes the characters spawned of them.
struct SpawnDefs {
    // SpawnWorld names this base first, so it is built first and destroyed last, after the base
    // that holds the World.
    NPCDef npcA, npcB;
    VehicleDef horse;
};

// A World with a player, two NPC definitions and a vehicle definition, and spawn areas read
// from records with nested plans. Steps call the area's update alone, 40 ms each.
struct SpawnWorld : SpawnDefs, BasicLevelFixture<World> {
    World& world = scene;
    // The player and the quest are members of SpawnWorld and die before the World does, which is
    // why the destructor detaches them.
    Player player;
    Quest quest;

    SpawnWorld() {
        // Areas and waypoints are held in static registries, so whatever an earlier test left
        // there is dropped first.
        NPCSpawnArea::ClearAll();
        AIWaypoint::waypoints.ClearAll();
        for (const char* key :
             {"OnTouch", "RandomBatch", "DelayInstance", "DelayBatch", "MinNpcs", "LoopSpawn",
              "InitialLoopBatch", "OutFrustum", "skipFirstBatchDelay", "Size", "QuestIterations",
              "customIterationIndex", "batch", "batchRow", "NPCDef", "VehicleDef", "numNpcs",
              "Links", "spawnPlan"})
            S(key);
        Install({{RecordType, S("spawnPlan"), 0}});
        // The definitions are entered before any area is loaded, because loading turns the ids in
        // the rows into pointers to them.
        for (auto [def, id] :
             {std::pair<Entity*, int32_t>{&npcA, NpcA}, {&npcB, NpcB}, {&horse, Horse}}) {
            def->SetId(id);
            scene.entities.Add(def);
        }
        // Far below the areas, so the player touches none of them by accident. The body has a
        // position of its own and is put at the same place.
        player.SetTransform({0, 0, -100}, Entity::IdentityRotation, Entity::UnitScale);
        player.capsuleBody =
            std::make_unique<CollisionBody>(CollisionBody::KindBox, Trigger::BoxGroup,
                                            Vec3{0, 0, -100}, Quat{}, Vec3{0.6f, 0.6f, 1.8f});
        world.SetPlayer(&player);
        Quest::runningMainQuest = nullptr;
    }
    // Undoes each global or shared link before the objects it points to are destroyed: the script
    // hooks, the running quest and the player. The definitions are members rather than
    // fixture-owned entities, so they leave the entity list here.
    ~SpawnWorld() {
        ScriptGameplay::Install(nullptr);
        Quest::runningMainQuest = nullptr;
        world.SetPlayer(nullptr);
        for (Entity* def : {static_cast<Entity*>(&npcA), static_cast<Entity*>(&npcB),
                            static_cast<Entity*>(&horse)})
            scene.entities.Remove(def);
    }

    // Flags come through here too, a bool turning into 0 or 1.
    PropertyRecordDesc Int(const char* key, int32_t value) {
        return Property(S(key), IntType, {IntValue(value)});
    }
    // Each inner list becomes one nested record, so the number of inner lists is the number of
    // objects under the key. The lists are taken by value and their contents moved out.
    PropertyRecordDesc Objects(const char* key, std::vector<std::vector<PropertyRecordDesc>> all) {
        std::vector<PropertyValueDesc> values;
        for (auto& properties : all) {
            PropertyValueDesc value;
            value.typeId = RecordType;
            value.object = std::make_shared<EntityRecordDesc>();
            value.object->properties = std::move(properties);
            values.push_back(std::move(value));
        }
        return Property(S(key), ObjectType, std::move(values));
    }
    // Builds the nesting from the inside out: rows go under "batchRow", batches under "batch" and
    // iterations under "QuestIterations". The plan {-1, {{{NpcA, 0, 2}}}} thus becomes one
    // iteration holding one batch with one row of three integers.
    PropertyRecordDesc Plan(const std::vector<IterationSpec>& plan) {
        std::vector<std::vector<PropertyRecordDesc>> iterations;
        for (const IterationSpec& it : plan) {
            std::vector<std::vector<PropertyRecordDesc>> batches;
            for (const BatchSpec& batch : it.batches) {
                std::vector<std::vector<PropertyRecordDesc>> rows;
                for (const RowSpec& row : batch)
                    rows.push_back({Int("NPCDef", row.npcDef), Int("VehicleDef", row.vehicleDef),
                                    Int("numNpcs", row.count)});
                batches.push_back({Objects("batchRow", std::move(rows))});
            }
            std::vector<PropertyRecordDesc> keys{Int("customIterationIndex", it.custom)};
            if (it.hasBatchKey) keys.push_back(Objects("batch", std::move(batches)));
            iterations.push_back(std::move(keys));
        }
        return Objects("QuestIterations", std::move(iterations));
    }

    NPCSpawnArea* Area(const std::vector<IterationSpec>& plan, const Settings& s = {},
                       Vec3 position = {10.0f, 0.0f, 0.0f}, int32_t id = 900) {
        PropertyValueDesc size;
        size.floats = {s.size.x, s.size.y, s.size.z};
        std::vector<PropertyRecordDesc> properties{Int("OnTouch", s.onTouch),
                                                   Int("RandomBatch", s.randomBatch),
                                                   Int("DelayInstance", s.delayInstance),
                                                   Int("DelayBatch", s.delayBatch),
                                                   Int("MinNpcs", s.minNpcs),
                                                   Int("LoopSpawn", s.loop),
                                                   Int("InitialLoopBatch", s.loopBatch),
                                                   Int("OutFrustum", s.outFrustum),
                                                   Int("skipFirstBatchDelay", s.skipFirst),
                                                   Property(S("Size"), VectorType, {size}),
                                                   Plan(plan)};
        // Without links the key is left out altogether, so the area has no waypoints to hand out.
        if (!s.links.empty()) {
            std::vector<PropertyValueDesc> ids;
            for (int32_t id : s.links) ids.push_back(IntValue(id));
            properties.push_back(Property(S("Links"), IntType, ids));
        }
        return Load(std::move(properties), position, id);
    }
    NPCSpawnArea* Load(std::vector<PropertyRecordDesc> properties,
                       Vec3 position = {10.0f, 0.0f, 0.0f}, int32_t id = 900) {
        EntityRecordDesc record;
        record.id = id;
        record.position[0] = position.x, record.position[1] = position.y;
        record.position[2] = position.z;
        record.properties = std::move(properties);
        // Reading, loading and finishing run in this order, and an area is started only after all
        // three.
        auto* area = ReadNew<NPCSpawnArea>(record);
        area->LoadProperties();
        area->FinishInit();
        return area;
    }
    // The tests create waypoints before the area whose links name their ids.
    AIWaypoint* Waypoint(int32_t id, Vec3 at) {
        auto* waypoint = AddNew<AIWaypoint>(id);
        waypoint->SetTransform(at, Entity::IdentityRotation, Entity::UnitScale);
        return waypoint;
    }

    // The characters themselves are not stepped, so they stay as they are until a test kills them
    // or the area removes them.
    static void Steps(NPCSpawnArea& area, int n = 1) {
        for (int i = 0; i < n; ++i) area.Update(0);
    }
    static void KillAll(NPCSpawnArea& area) {
        for (Npc* npc : area.GetTracked()) npc->SetDeathStage(2);
    }
    // Keeps the event codes alone, in firing order, so that a whole run can be compared as one
    // list.
    static std::vector<int32_t> Events(const NPCSpawnArea& area) {
        std::vector<int32_t> out;
        for (const auto& fired : area.GetHooks()->GetFired()) out.push_back(fired.event);
        return out;
    }
    // Asks for exactly one entry, so a character entered twice fails as much as a missing one.
    // Only addresses are compared; the object is not read.
    bool InWorld(const Entity* npc) const {
        return std::count(world.characters.begin(), world.characters.end(), npc) == 1;
    }
    bool Queued(const Entity* object) const {
        return std::count(world.destroyQueue.begin(), world.destroyQueue.end(), object) == 1;
    }
};

constexpr int32_t Activate = NPCSpawnArea::OnActivateEvent;
constexpr int32_t Batch = NPCSpawnArea::OnBatchEvent;
constexpr int32_t Emptied = NPCSpawnArea::OnEmptiedEvent;

// Rows are kept even when an id is of the wrong kind: the bad reference becomes null and the row
// stays at its index, so the positions in the plan still match the record.
TEST(NPCSpawnArea, ThePlanIsFlattenedWithCheckedLinksAndTheNestedRecordsAreFreed) {
    SpawnWorld w;
    NPCSpawnArea* area = w.Area({
        {-1, {{{NpcA, 0, 2}, {Horse, 0, 5}, {NpcB, Horse, -3}}, {}}},
        {-1, {{{NpcB, 0, 3}}, {{NpcA, NpcA, 4}}}},
        {-1, {}, false}, // no "batch": plans nothing
    });
    const auto& plan = area->GetIterations();
    ASSERT_EQ(plan.size(), 3u);
    ASSERT_EQ(plan[0].batches.size(), 2u);
    const auto& rows = plan[0].batches[0].rows;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].npcDef, &w.npcA);
    EXPECT_EQ(rows[0].vehicleDef, nullptr);
    // A vehicle definition in the NPC slot is no NPC definition, and the reverse.
    EXPECT_EQ(rows[1].npcDef, nullptr);
    EXPECT_EQ(rows[2].vehicleDef, &w.horse);
    EXPECT_EQ(rows[2].numNpcs, 0); // a negative count plans nothing
    // An NPC definition's id in the vehicle slot gives no vehicle.
    EXPECT_EQ(plan[1].batches[1].rows[0].vehicleDef, nullptr);
    EXPECT_TRUE(plan[2].batches.empty());
    // All three iterations carry -1, so none of them claims an index.
    EXPECT_FALSE(area->anyCustomIndex);
    // The largest iteration's sum: 2 + 5 (a row without NPC definition counts) or 3 + 4.
    EXPECT_EQ(area->GetSlots().size(), 7u);
    // The plan now lives in the flattened form. Either the property is gone or its first nested
    // object is; both count as freed.
    const EntityProperty* kept = area->FindProperty("QuestIterations");
    EXPECT_TRUE(kept == nullptr || kept->GetObject(0) == nullptr);
    EXPECT_TRUE(area->IsEnabled());
}

// Each case gives the loader something other than a proper plan and names how many iterations and
// slots must result. The area is then started and stepped as well, to show that running such a
// plan does no harm either.
TEST(NPCSpawnArea, HostileRecordsPlanNothingOrABoundedPlan) {
    SpawnWorld w;
    const int32_t most = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* name;
        std::vector<PropertyRecordDesc> properties;
        size_t iterations, slots;
    };
    std::vector<Case> cases;
    cases.push_back({"no plan", {w.Int("MinNpcs", 0)}, 0, 0});
    cases.push_back({"numbers for records", {w.Int("QuestIterations", 7)}, 0, 0});
    cases.push_back({"numbers for batches",
                     {w.Objects("QuestIterations", {{w.Int("batch", 3), w.Int("numNpcs", 9)}})},
                     1,
                     0});
    // The sum of the two counts does not fit in 32 bits. The slots must stop at the fixed maximum
    // rather than follow the sum.
    cases.push_back({"huge counts",
                     {w.Plan({{-1, {{{NpcA, 0, most}, {NpcB, 0, most}}}}})},
                     1,
                     size_t(NPCSpawnArea::MaxSlots)});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        NPCSpawnArea* area = w.Load(std::move(c.properties));
        EXPECT_EQ(area->GetIterations().size(), c.iterations);
        EXPECT_EQ(area->GetSlots().size(), c.slots);
        area->StartSpawn();
        // One step prepares and two spawn, which is why the huge plan has two characters below.
        SpawnWorld::Steps(*area, 3);
        EXPECT_EQ(area->GetTracked().size(), c.slots == 0 ? 0u : 2u);
        // The cases share one world, so the characters are taken out before the next area is
        // loaded.
        NPCSpawnArea::StopAll();
    }
}

TEST(NPCSpawnArea, ATwoBatchAreaActivatesSpawnsPerDelayAndReportsBatchesAndTheEnd) {
    SpawnWorld w;
    Settings s;
    s.delayInstance = 80;
    s.delayBatch = 100;
    // Two batches, the first with two characters of NpcA and the second with one of NpcB, so the
    // definition tells which batch a character came from.
    NPCSpawnArea* area = w.Area({{-1, {{{NpcA, 0, 2}}, {{NpcB, 0, 1}}}}}, s);
    area->StartSpawn();
    EXPECT_TRUE(area->active);
    // Step 1 prepares; the timer must exceed 80 ms, so every third step spawns.
    std::vector<size_t> counts;
    // At 40 ms a step the timer reads 40 and 80 on steps 2 and 3, which is not enough, and 120 on
    // step 4, which spawns. The same count again leads to step 7.
    for (int i = 0; i < 7; ++i) {
        SpawnWorld::Steps(*area);
        counts.push_back(area->GetTracked().size());
    }
    EXPECT_EQ(counts, (std::vector<size_t>{0, 0, 0, 1, 1, 1, 2}));
    EXPECT_EQ(SpawnWorld::Events(*area), (std::vector<int32_t>{Activate, Batch}));
    // A copy, because the area empties its own list when the batch ends, while these characters
    // are still needed for the checks on the destroy queue.
    const std::vector<Npc*> first = area->GetTracked();
    for (Npc* npc : first) {
        EXPECT_TRUE(w.InWorld(npc));
        EXPECT_EQ(npc->GetDefinition(), &w.npcA);
        // Inside the box's floor, kept apart from its sides, on its top face's height.
        const Vec3 p = *npc->GetPosition();
        // The box is 6 by 4 around (10, 0), which leaves 3 along x and 2 along y.
        EXPECT_LE(std::fabs(p.x - 10.0f), 3.0f);
        EXPECT_LE(std::fabs(p.y), 2.0f);
        EXPECT_EQ(npc->aiTarget, &w.player);
    }
    // The batch waits for its deaths, then goes to the destroy queue.
    SpawnWorld::Steps(*area, 3);
    EXPECT_EQ(area->state, NPCSpawnArea::StateWaiting);
    // One character is down but the other still lives, so the batch goes on. Stage 1 already
    // counts as down: the batch ends later without this one reaching stage 2.
    first[0]->SetDeathStage(1);
    SpawnWorld::Steps(*area);
    EXPECT_EQ(area->state, NPCSpawnArea::StateWaiting);
    first[1]->SetDeathStage(2);
    SpawnWorld::Steps(*area);
    EXPECT_EQ(area->state, NPCSpawnArea::StateBetweenBatches);
    EXPECT_TRUE(area->GetTracked().empty());
    EXPECT_TRUE(w.Queued(first[0]) && w.Queued(first[1]));
    // The batch delay must be exceeded: 40, 80, 120 ms.
    SpawnWorld::Steps(*area, 2);
    EXPECT_EQ(area->GetSpawnBatchIndex(), 0);
    SpawnWorld::Steps(*area);
    EXPECT_EQ(area->GetSpawnBatchIndex(), 1);
    // The timer starts anew for the second batch: 40, 80 and 120 ms, so its character appears on
    // the third step.
    SpawnWorld::Steps(*area, 3);
    ASSERT_EQ(area->GetTracked().size(), 1u);
    EXPECT_EQ(area->GetTracked()[0]->GetDefinition(), &w.npcB);
    SpawnWorld::KillAll(*area);
    // Waiting ends; the last batch ends at once without a loop; the next step stops the area.
    SpawnWorld::Steps(*area, 2);
    // One activation for the whole run and one batch event for each of the two batches; the
    // emptied event comes last, one step before the area goes inactive.
    EXPECT_EQ(SpawnWorld::Events(*area), (std::vector<int32_t>{Activate, Batch, Batch, Emptied}));
    EXPECT_TRUE(area->active);
    SpawnWorld::Steps(*area);
    EXPECT_FALSE(area->active);
    EXPECT_TRUE(area->finished);
    EXPECT_FALSE(area->IsEnabled());
    // The index is back at its start once the area has stopped.
    EXPECT_EQ(area->GetSpawnBatchIndex(), 0);
}

TEST(NPCSpawnArea, TheWorldStepsAnEnabledAreaByItsLogicStepLength) {
    SpawnWorld w;
    // A length other than the usual 40 ms, so the timer shows whether the area takes its step from
    // the World.
    w.world.logicStepMs = 100;
    Settings s;
    s.delayInstance = 150;
    NPCSpawnArea* area = w.Area({{-1, {{{NpcA, 0, 1}}}}}, s);
    area->StartSpawn();
    // Prepare, then 100 ms, then 200 ms > 150: the third enabled step spawns.
    w.world.Update(true);
    w.world.Update(true);
    EXPECT_EQ(area->timer, 100);
    // A disabled area is not stepped.
    area->SetEnabled(false);
    w.world.Update(true);
    EXPECT_EQ(area->timer, 100);
    EXPECT_TRUE(area->GetTracked().empty());
    // The timer kept its 100 ms while the area was disabled, so the next step reaches 200 and
    // spawns without a fresh wait.
    area->SetEnabled(true);
    w.world.Update(true);
    EXPECT_EQ(area->GetTracked().size(), 1u);
}

// Without a delay one character comes on each step after the preparing one. With 80 ms the gap is
// three steps; skipping the first delay moves the first spawn to step 2 and leaves the later gaps
// at three steps. The count stays at 3 once the plan is used up.
TEST(NPCSpawnArea, TheInstanceDelayAndTheSkippedFirstDelayTimeEachSpawn) {
    struct Case {
        int32_t delay;
        bool skip;
        std::vector<size_t> counts; // tracked after each step, the first one preparing
    } cases[] = {
        {0, false, {0, 1, 2, 3, 3}},
        {80, false, {0, 0, 0, 1, 1, 1, 2}},
        {80, true, {0, 1, 1, 1, 2, 2, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delay << " " << c.skip);
        // A new world for each case, so timers and characters start from nothing.
        SpawnWorld w;
        Settings s;
        s.delayInstance = c.delay;
        s.skipFirst = c.skip;
        NPCSpawnArea* area = w.Area({{-1, {{{NpcA, 0, 3}}}}}, s);
        area->StartSpawn();
        std::vector<size_t> counts;
        for (size_t i = 0; i < c.counts.size(); ++i) {
            SpawnWorld::Steps(*area);
            counts.push_back(area->GetTracked().size());
        }
        EXPECT_EQ(counts, c.counts);
    }
}

// Without custom indices the quest level is the iteration number, held within the plan: 9 gives
// the last iteration, 2, and -2 gives 0; with no quest running it is 0. With custom indices the
// level must equal one of them, otherwise the result is -1.
TEST(NPCSpawnArea, TheQuestIterationChoosesThePlan) {
    // Iteration i spawns i + 1 characters.
    const std::vector<IterationSpec> plain{
        {-1, {{{NpcA, 0, 1}}}}, {-1, {{{NpcA, 0, 2}}}}, {-1, {{{NpcA, 0, 3}}}}};
    // The indices are out of order and do not match their positions: level 2 must find entry 1 and
    // level 5 entry 0.
    const std::vector<IterationSpec> custom{{5, {{{NpcA, 0, 1}}}}, {2, {{{NpcA, 0, 2}}}}};
    struct Case {
        bool custom;
        bool questRuns;
        int32_t level;
        int32_t expected;
    } cases[] = {
        {false, false, 0, 0}, {false, true, 1, 1}, {false, true, 9, 2},  {false, true, -2, 0},
        {true, true, 2, 1},   {true, true, 5, 0},  {true, false, 0, -1}, {true, true, 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.custom << " " << c.level);
        SpawnWorld w;
        w.quest.level = c.level;
        Quest::runningMainQuest = c.questRuns ? &w.quest : nullptr;
        NPCSpawnArea* area = w.Area(c.custom ? custom : plain);
        area->StartSpawn();
        EXPECT_EQ(area->iterationIndex, c.expected);
        // Enough for the preparing step and the largest plan of three, with steps to spare that
        // must not spawn more.
        SpawnWorld::Steps(*area, 6);
        if (c.expected >= 0) {
            EXPECT_EQ(int32_t(area->GetTracked().size()), c.expected + 1);
        } else {
            // Without an iteration the area stays at its start, activating on every step.
            EXPECT_TRUE(area->GetTracked().empty());
            EXPECT_EQ(SpawnWorld::Events(*area), std::vector<int32_t>(6, Activate));
        }
    }
}

TEST(NPCSpawnArea, StoppingDrainsUntilAllAreDownAndStopAllDestroysAtOnce) {
    SpawnWorld w;
    NPCSpawnArea* area = w.Area({{-1, {{{NpcA, 0, 2}}}}});
    area->StartSpawn();
    SpawnWorld::Steps(*area, 3);
    std::vector<Npc*> spawned = area->GetTracked();
    ASSERT_EQ(spawned.size(), 2u);
    // From here the area spawns nothing new, but it keeps its characters and watches them until
    // the last one is down.
    area->StopSpawn();
    spawned[0]->SetDeathStage(2);
    SpawnWorld::Steps(*area, 3);
    // One character still lives after three steps, so the end has not been reported yet.
    EXPECT_EQ(SpawnWorld::Events(*area).back(), Batch);
    spawned[1]->SetDeathStage(1);
    SpawnWorld::Steps(*area);
    EXPECT_EQ(SpawnWorld::Events(*area).back(), Emptied);
    EXPECT_TRUE(area->finished);
    EXPECT_FALSE(area->draining);
    EXPECT_TRUE(w.Queued(spawned[1]));

    // Saving or loading the level state takes every spawned character out at once.
    area->finished = false;
    area->StartSpawn();
    SpawnWorld::Steps(*area, 3);
    spawned = area->GetTracked();
    ASSERT_EQ(spawned.size(), 2u);
    NPCSpawnArea::StopAll();
    EXPECT_TRUE(area->GetTracked().empty());
    EXPECT_FALSE(area->active);
    // Nobody was killed first: unlike StopSpawn, StopAll does not wait for deaths.
    for (Npc* npc : spawned) EXPECT_FALSE(w.InWorld(npc));
}

// With a minimum of one, a new character comes only after the last one died, so the kill order is
// the spawn order. The plan is A, then B and A. Looping to batch 1 repeats B, A, while the loop
// batches 7 and -1 do not exist and end the run as if there were no loop.
TEST(NPCSpawnArea, RefillKeepsTheMinimumAliveWithEachSlotsOwnBatchAndLoops) {
    // Batch 1's rows differ from batch 0's: each slot spawns its own batch's row.
    struct Case {
        bool loop;
        int32_t loopBatch;
        // A plain function pointer, since the expected definitions belong to a world that is built
        // only when the case runs.
        std::vector<const NPCDef*> (*expected)(const SpawnWorld&);
        bool emptied;
    } cases[] = {
        {false, 0,
         [](const SpawnWorld& w) {
             return std::vector<const NPCDef*>{&w.npcA, &w.npcB, &w.npcA};
         },
         true},
        {true, 1,
         [](const SpawnWorld& w) {
             return std::vector<const NPCDef*>{&w.npcA, &w.npcB, &w.npcA, &w.npcB, &w.npcA};
         },
         false},
        {true, 7,
         [](const SpawnWorld& w) {
             return std::vector<const NPCDef*>{&w.npcA, &w.npcB, &w.npcA};
         },
         true},
        {true, -1,
         [](const SpawnWorld& w) {
             return std::vector<const NPCDef*>{&w.npcA, &w.npcB, &w.npcA};
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loop << " " << c.loopBatch);
        SpawnWorld w;
        Settings s;
        s.minNpcs = 1;
        s.loop = c.loop;
        s.loopBatch = c.loopBatch;
        NPCSpawnArea* area = w.Area({{-1, {{{NpcA, 0, 1}}, {{NpcB, 0, 1}, {NpcA, 0, 1}}}}}, s);
        area->StartSpawn();
        std::vector<const NPCDef*> order;
        // The limit of 30 steps turns a stuck area into a failed comparison instead of an endless
        // loop.
        for (int i = 0; i < 30 && order.size() < c.expected(w).size(); ++i) {
            SpawnWorld::Steps(*area);
            const std::vector<Npc*> tracked = area->GetTracked();
            // At most the minimum lives at once; one is killed as soon as it is seen.
            EXPECT_LE(tracked.size(), 1u);
            for (Npc* npc : tracked)
                if (!npc->IsDead()) {
                    order.push_back(dynamic_cast<const NPCDef*>(npc->GetDefinition()));
                    npc->SetDeathStage(2);
                }
        }
        EXPECT_EQ(order, c.expected(w));
        // Gives an area that does not loop the steps it needs to notice the last death and report
        // its end.
        SpawnWorld::Steps(*area, 3);
        const std::vector<int32_t> events = SpawnWorld::Events(*area);
        EXPECT_EQ(std::count(events.begin(), events.end(), Emptied), c.emptied ? 1 : 0);
        // In this refill mode no batch events are fired, whether the area loops or not.
        EXPECT_EQ(std::count(events.begin(), events.end(), Batch), 0);
    }
}

// The taken links are kept as bits of a 32-bit mask, so the 33rd link has no bit and must stay
// unused. Thirty-four characters are spawned from 33 links: 32 get a route and two go without.
TEST(NPCSpawnArea, LinksPastTheThirtySecondAreNeverHandedOutAndReleasedOnesComeBack) {
    SpawnWorld w;
    Settings s;
    std::vector<AIWaypoint*> waypoints;
    for (int32_t id = 1; id <= 33; ++id) {
        s.links.push_back(id);
        // Odd ids stand at x = 30 and even ones at x = -10, each at its own y, so the routes lead
        // to both sides of the area and the facing check sees different directions.
        waypoints.push_back(w.Waypoint(id, {10.0f + 20.0f * float(id % 2 ? 1 : -1), float(id), 0}));
    }
    // More characters are planned than the first run spawns, so one is left to take the waypoint
    // released later.
    NPCSpawnArea* area = w.Area({{-1, {{{NpcA, 0, 36}}}}}, s);
    area->StartSpawn();
    // One preparing step, then one character per step.
    SpawnWorld::Steps(*area, 1 + 34);
    ASSERT_EQ(area->GetTracked().size(), 34u);
    // All 32 bits set: each link that has a bit is taken.
    EXPECT_EQ(area->takenLinks, ~0u);
    EXPECT_EQ(area->takenCount, 32);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(waypoints[size_t(i)]->occupant, area) << i;
    EXPECT_EQ(waypoints[32]->occupant, nullptr);
    // Every character with a route faces its first waypoint across the ground.
    int routed = 0;
    for (Npc* npc : area->GetTracked()) {
        // Characters that came after the links ran out have no route and therefore no direction to
        // check.
        if (npc->ai.state != NpcAiController::StateRoute) continue;
        ++routed;
        const Entity* to = npc->ai.routeStart;
        ASSERT_NE(to, nullptr);
        // The height difference is dropped, because a character turns on the ground and does not
        // tilt up or down.
        Vec3 f{to->GetPosition()->x - npc->GetPosition()->x,
               to->GetPosition()->y - npc->GetPosition()->y, 0.0f};
        Vec3Normalize(f);
        Vec3 back;
        // A character faces along its own negative y axis, so that axis, turned by the rotation,
        // must match the direction to the waypoint.
        QuaternionRotateVector(back, *npc->GetRotation(), Vec3{0.0f, -1.0f, 0.0f});
        EXPECT_NEAR(back.x, f.x, 1e-4f);
        EXPECT_NEAR(back.y, f.y, 1e-4f);
        EXPECT_NEAR(back.z, 0.0f, 1e-4f);
    }
    EXPECT_EQ(routed, 32);
    // A waypoint handed back is the only free link: the next character starts there.
    area->ReleaseWaypoint(5);
    EXPECT_EQ(area->takenCount, 31);
    SpawnWorld::Steps(*area);
    ASSERT_EQ(area->GetTracked().size(), 35u);
    EXPECT_EQ(area->GetTracked().back()->ai.routeStart, waypoints[4]);
    EXPECT_EQ(area->takenCount, 32);
}

TEST(NPCSpawnArea, CharactersTheWorldDestroysLeaveTheSlotsAndAGoneAreaLeavesItsWaypoints) {
    SpawnWorld w;
    Settings s;
    s.links = {1};
    AIWaypoint* waypoint = w.Waypoint(1, {20.0f, 0.0f, 0.0f});
    // One rider and one character on foot, so a vehicle and both ways of leaving the world can be
    // checked in one batch.
    NPCSpawnArea* area = w.Area({{-1, {{{NpcA, Horse, 1}, {NpcB, 0, 1}}}}}, s);
    area->StartSpawn();
    SpawnWorld::Steps(*area, 3);
    std::vector<Npc*> spawned = area->GetTracked();
    ASSERT_EQ(spawned.size(), 2u);
    // The rider's vehicle waits in the destroy queue from the start.
    auto* vehicle = dynamic_cast<Vehicle*>(spawned[0]->ridden);
    ASSERT_NE(vehicle, nullptr);
    EXPECT_TRUE(w.Queued(vehicle));
    EXPECT_FALSE(w.Queued(spawned[0]));
    // The area must drop its pointer at this moment, before its next step could read a deleted
    // character.
    w.world.DestroyNow(spawned[1]);
    EXPECT_EQ(area->GetTracked(), (std::vector<Npc*>{spawned[0]}));
    // Deletes the waiting vehicle; the rider is then destroyed on its own.
    w.world.DestroyAllQueued();
    w.world.DestroyNow(spawned[0]);
    EXPECT_TRUE(area->GetTracked().empty());
    // With nothing left alive the batch is over.
    SpawnWorld::Steps(*area);
    EXPECT_EQ(area->state, NPCSpawnArea::StateBetweenBatches);

    EXPECT_EQ(waypoint->occupant, area);
    // The fixture owns the area, so the owning entry is looked up in order to delete it in the
    // middle of the test.
    auto it = std::find_if(w.owned.begin(), w.owned.end(),
                           [&](const auto& owned) { return owned.get() == area; });
    ASSERT_NE(it, w.owned.end());
    // Out of the entity list before the deletion, so that the list is not left with a dangling
    // pointer.
    w.scene.entities.Remove(area);
    it->reset();
    EXPECT_EQ(waypoint->occupant, nullptr);
    // With the occupant cleared, a notification finds nobody and does not reach the deleted area.
    EXPECT_EQ(waypoint->NotifyOccupant(), nullptr);
}

TEST(NPCSpawnArea, KillMarksAndKillsTheLivingAndMarkersFollowTheKind) {
    // Static, because a member function of a local class can't use the automatic variables of the
    // function around it. It also outlives the test, so it is cleared at the start.
    static std::vector<std::tuple<Entity*, bool, int32_t>> markers;
    markers.clear();
    SpawnWorld w;
    struct MarkerRecorder : ScriptGameplay {
        void SetMarker(Entity* e, bool on, int32_t kind) override {
            markers.emplace_back(e, on, kind);
        }
    };
    // The recorder is handed over here and stays installed until the SpawnWorld destructor
    // replaces it with null.
    ScriptGameplay::Install(std::make_unique<MarkerRecorder>());
    struct Named {
        bool on;
        const char* name;
        int32_t kind;
    } kinds[] = {{true, "POSITION", 139},
                 {true, "Interact", 140},
                 {true, "door", 89},
                 {false, "position", -1}};
    NPCSpawnArea* area = w.Area({{-1, {{{NpcA, 0, 3}}}}});
    // Names match regardless of case. Switching off gives -1 even with a valid name.
    for (const Named& k : kinds) {
        area->SetMarkerKind(k.on, k.name);
        EXPECT_EQ(area->markerKind, k.kind) << k.name;
    }
    area->SetMarkerKind(true, "position");
    area->StartSpawn();
    // One step prepares and three spawn; each new character gets the current marker as it appears,
    // which makes three records.
    SpawnWorld::Steps(*area, 4);
    std::vector<Npc*> spawned = area->GetTracked();
    ASSERT_EQ(spawned.size(), 3u);
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_EQ(markers[0], std::make_tuple(static_cast<Entity*>(spawned[0]), true, 139));
    // Already dead before the first Kill, so neither call may touch this one.
    spawned[2]->SetDeathStage(2);

    // With true the characters are only marked: death is pending but they are not dying yet.
    area->Kill(true);
    EXPECT_TRUE(spawned[0]->pendingDeath && spawned[0]->killedByScript);
    EXPECT_FALSE(spawned[2]->pendingDeath || spawned[2]->killedByScript);
    EXPECT_FALSE(spawned[0]->IsDying());

    markers.clear();
    area->paused = true;
    // With false they start dying at once, their markers are switched off with the same kind, and
    // the pause set above is lifted.
    area->Kill(false);
    for (Npc* npc : spawned) EXPECT_TRUE(npc->IsDying() || npc->IsDead());
    EXPECT_EQ(markers.size(), 2u); // the two that were alive
    for (const auto& [who, on, kind] : markers) EXPECT_TRUE(!on && kind == 139);
    EXPECT_FALSE(area->paused);
    EXPECT_TRUE(area->firstPending);
}

TEST(NPCSpawnArea, OutOfViewSpawningWaitsWithoutTimingUntilTheBoxIsBeyondAPlane) {
    SpawnWorld w;
    RenderScene render;
    // The current scene is global, so the former one is remembered and put back at the end.
    RenderScene* before = RenderScene::GetCurrent();
    RenderScene::SetCurrent(&render);
    CameraNode camera;
    render.SetCamera(&camera);
    Settings s;
    s.outFrustum = true;
    s.delayInstance = 50;
    NPCSpawnArea* area = w.Area({{-1, {{{NpcA, 0, 2}}}}}, s);
    // Every plane through the area's centre: the box is in view.
    for (Plane& plane : camera.frustumPlanes) plane = {1.0f, 0.0f, 0.0f, -10.0f};
    area->StartSpawn();
    // Ten steps make 400 ms, well over the delay of 50, yet the timer stays at 0: waiting for the
    // view does not count towards the delay.
    SpawnWorld::Steps(*area, 10);
    EXPECT_TRUE(area->GetTracked().empty());
    EXPECT_EQ(area->timer, 0);
    // One plane with the bounding sphere just beyond it (radius sqrt(14) of a 6x4x2 box).
    camera.frustumPlanes[CameraNode::RightPlane] = {1.0f, 0.0f, 0.0f, std::sqrt(14.0f) - 9.99f};
    // At the centre (10, 0, 0) this plane gives 10 + sqrt(14) - 9.99, which is the radius plus
    // 0.01. The half extents 3, 2 and 1 give the radius: the root of 9 + 4 + 1.
    SpawnWorld::Steps(*area, 1);
    EXPECT_EQ(area->timer, 40);
    // The timer goes from 40 to 80 and exceeds 50, so the first character appears.
    SpawnWorld::Steps(*area, 1);
    EXPECT_EQ(area->GetTracked().size(), 1u);
    // The camera is a local variable and is destroyed before the scene, so the scene lets go of it
    // first.
    render.SetCamera(nullptr);
    RenderScene::SetCurrent(before);
}

TEST(NPCSpawnArea, TouchingTheBoxOnFootOrRidingStartsTheArea) {
    // The box reaches 3, 2 and 1 from (10, 0, 0). The first point is off by 0, 1 and 0.5 and lies
    // within it; the second is 20 away along x.
    const Vec3 inside{10.0f, 1.0f, 0.5f}, outside{30.0f, 0.0f, 0.0f};
    struct Case {
        Vec3 at, horseAt;
        bool riding;
        bool starts;
    } cases[] = {
        {inside, outside, false, true},
        {outside, inside, false, false},
        {inside, outside, true, false}, // the rider's body counts for nothing
        {outside, inside, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << " " << c.riding);
        SpawnWorld w;
        Settings s;
        s.onTouch = true;
        NPCSpawnArea* area = w.Area({{-1, {{{NpcA, 0, 1}}}}}, s);
        Vehicle horse;
        horse.capsuleBody = std::make_unique<CollisionBody>(
            CollisionBody::KindBox, Trigger::BoxGroup, c.horseAt, Quat{}, Vec3{1.0f, 2.0f, 1.5f});
        // Only the body is moved. The player's own transform stays far below, so the touch is
        // decided by the body.
        w.player.capsuleBody->SetPosition(c.at);
        w.player.capsuleBody->Update();
        if (c.riding) w.player.ridden = &horse;
        SpawnWorld::Steps(*area);
        EXPECT_EQ(area->active, c.starts);
        // The horse is destroyed at the end of this pass, before the world and the player.
        w.player.ridden = nullptr;
    }
}

TEST(NPCSpawnArea, ScriptsDriveAnAreaOrTheAreasOfAGroup) {
    SpawnWorld w;
    LuaManager host;
    RegisterScriptFunctions(host);
    auto run = [&](const std::string& text) { return host.RunChunk(text, "test"); };
    NPCSpawnArea* one = w.Area({{-1, {{{NpcA, 0, 2}}, {{NpcA, 0, 1}}}}});
    NPCSpawnArea* two = w.Area({{-1, {{{NpcB, 0, 1}}}}}, {}, {-10.0f, 0.0f, 0.0f}, 901);
    // Switched off beforehand, so the check below shows that starting from a script also enables
    // the area.
    one->SetEnabled(false);
    ASSERT_TRUE(run("StartSpawn(900)"));
    EXPECT_TRUE(one->active);
    EXPECT_TRUE(one->IsEnabled());
    EXPECT_FALSE(two->active);
    ASSERT_TRUE(run("PauseSpawn(900)"));
    // Without the pause four steps would have spawned both characters of the first batch.
    SpawnWorld::Steps(*one, 4);
    EXPECT_TRUE(one->GetTracked().empty());
    ASSERT_TRUE(run("ResumeSpawn(900)"));
    // Two steps give two characters, so no preparing step is left to do after the pause.
    SpawnWorld::Steps(*one, 2);
    EXPECT_EQ(one->GetTracked().size(), 2u);
    // The result goes through a Lua global, because running a chunk reports only whether it
    // succeeded.
    ASSERT_TRUE(run("index = GetSpawnBatchIndex(900)"));
    lua_getglobal(host.GetState(), "index");
    EXPECT_EQ(lua_tointeger(host.GetState(), -1), 0);
    // Takes the read value off again, so the Lua stack is as it was.
    lua_pop(host.GetState(), 1);
    ASSERT_TRUE(run("SetMarker(900, true, 'interact')"));
    EXPECT_EQ(one->markerKind, NPCSpawnArea::MarkerInteract);
    ASSERT_TRUE(run("SetMarker(900, false)"));
    EXPECT_EQ(one->markerKind, NPCSpawnArea::NoMarker);
    const std::vector<Npc*> spawned = one->GetTracked();
    ASSERT_TRUE(run("Kill(900, true)"));
    EXPECT_TRUE(spawned[0]->pendingDeath && spawned[0]->killedByScript);
    EXPECT_FALSE(spawned[0]->IsDying());
    // Without a second argument the living are killed at once, including those the previous call
    // only marked.
    ASSERT_TRUE(run("Kill(900)"));
    EXPECT_TRUE(spawned[1]->IsDying() || spawned[1]->IsDead());
    ASSERT_TRUE(run("StopSpawn(900)"));
    // Inactive at once, but draining: the characters it spawned are still to be cleared away.
    EXPECT_FALSE(one->active);
    EXPECT_TRUE(one->draining);

    // A group: its spawn areas in order, any other member left alone.
    LevelGroup group;
    group.id = 5000;
    // A spawn area, an entity of another kind and an empty entry: the calls must pass over the
    // last two.
    group.members = {two, &w.npcA, nullptr};
    w.world.groups.Add(&group);
    // This area was never started by itself, so resuming it through the group is what makes it
    // active.
    ASSERT_TRUE(run("ResumeSpawn(5000)"));
    EXPECT_TRUE(two->active);
    ASSERT_TRUE(run("StopSpawn(5000)"));
    EXPECT_TRUE(two->draining);
    // Not an area and nothing at all: no effect.
    EXPECT_TRUE(run("StartSpawn(100) StartSpawn(0) StopSpawn(4242)"));
    // The group is a local variable that dies before the world, so it is taken out of the world's
    // list here.
    w.world.groups.Remove(&group);
}

} // namespace

#include "game/ai/population/ProcNPC.h"

#include "engine/core/Random.h"
#include "game/ai/Npc.h"
#include "game/ai/paths/PathNetwork.h"
#include "game/ai/paths/PathNode.h"
#include "game/ai/population/AreaOutline.h"
#include "game/ai/population/ProcNPCDef.h"
#include "game/characters/NPCDef.h"
#include "game/objects/BuiltinObjectClasses.h"
#include "game/quests/Quest.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "tests/game/ai/NpcAiFixture.h"
#include "tests/game/ai/population/LinkedRecord.h"
#include "tests/game/ai/population/ViewAlongX.h"
#include "tests/world/LevelFixture.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr int32_t PointType = 1, UrbanType = 2, AreaType = 3, EntryType = 4;
constexpr uint32_t StepMs = 40;

std::vector<Vec3> Square(float half) {
    return {{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}};
}

// A definition whose values the test sets: loaded already, so a spawn does not read it again.
struct LoadedDef : NPCDef {
    LoadedDef() { loaded = true; }
};

// A level with a player at the origin, a current render scene whose camera looks along +x and
// entries of definitions made by the test. Spawned characters get models of the fixture, so
// that the test can say whether the last culling saw them.
struct Population : BasicLevelFixture<World> {
    npc_ai::Hero hero{Vec3{}};
    RenderScene render;
    CameraNode camera;
    std::deque<LoadedDef> definitions;
    std::deque<ProcNPCDef> entries;
    std::deque<AnimatedModelInstance> models;
    int32_t links, npcDefs, maxItems, triggerRadius, meshModel, item, spawnPgt;

    Population() {
        RegisterBuiltinObjectClasses();
        links = S("Links");
        npcDefs = S("NPCDefs");
        maxItems = S("maxItems");
        triggerRadius = S("triggerRadius");
        meshModel = S("MeshModel");
        item = S("Item");
        spawnPgt = S("spawnPgt");
        Install({{PointType, S("polyLine"), 0},
                 {UrbanType, S("pathUrban"), 0},
                 {AreaType, S("procNPC"), 0},
                 {EntryType, S("procNPCDef"), 0}});
        scene.SetPlayer(&hero);
        camera.frustumPlanes = ViewAlongX();
        render.SetCamera(&camera);
        RenderScene::SetCurrent(&render);
    }
    ~Population() {
        RenderScene::SetCurrent(nullptr);
        Quest::runningMainQuest = nullptr;
        scene.SetPlayer(nullptr);
    }

    // A definition that may spawn anywhere in the view or out of it, 10 from the player.
    NPCDef& Definition(float speedMax = 100.0f) {
        NPCDef& d = definitions.emplace_back();
        d.distMin = d.distMax = 10.0f;
        d.speedMax = speedMax;
        d.frustumInside = d.frustumOutside = true;
        return d;
    }
    ProcNPCDef& Entry(const NPCDef& d, float percent = 100.0f, int32_t most = 100) {
        ProcNPCDef& e = entries.emplace_back();
        e.definition = &d;
        e.spawnPercent = percent;
        e.maxItems = most;
        return e;
    }
    // An area on a square outline around the player, room for `most`, set up by hand.
    std::unique_ptr<ProcNPC> Area(std::vector<ProcNPCDef*> list, int32_t most = 10) {
        auto area = std::make_unique<ProcNPC>();
        area->entries = std::move(list);
        area->maxItems = most;
        area->player = &hero;
        area->SetOutline(Square(50.0f));
        return area;
    }
    // The last culling saw the character (false) or not.
    // Without a model manager a character's destruction forgets the model and leaves it here.
    void SetCulled(Npc& npc, bool culled) {
        if (npc.GetModelInstance() == nullptr) npc.SetModel(&models.emplace_back(nullptr));
        npc.GetModelInstance()->cullState = culled ? Renderable::Culled : Renderable::Inside;
    }
    // n steps, each one a spawn tick.
    static void Ticks(ProcNPC& area, int n) {
        for (int i = 0; i < n; ++i) {
            area.spawnTimerMs = 0;
            area.Update(StepMs);
        }
    }
    EntityRecordDesc Record(int32_t id, const std::vector<int32_t>& to, float x, float y) const {
        return LinkedRecord(links, id, to, x, y);
    }
    bool Queued(const Entity* e) const {
        return std::count(scene.destroyQueue.begin(), scene.destroyQueue.end(), e) != 0;
    }
    bool InWorld(const Entity* e) const {
        return std::count(scene.characters.begin(), scene.characters.end(), e) != 0;
    }
};

} // namespace

TEST(ProcNPC, IsPlayerInsideByTriggerRadiusOutlineAndEdges) {
    ProcNPC path;
    path.SetTransform({10.0f, 0.0f, 0.0f}, Entity::IdentityRotation, Entity::UnitScale);
    path.centre = {10.0f, 0.0f, 0.0f};
    path.triggerRadiusSq = 25.0f;
    EXPECT_TRUE(path.IsPlayerInside(15.0f, 0.0f)); // the bound counts
    EXPECT_TRUE(path.IsPlayerInside(13.0f, 4.0f));
    EXPECT_FALSE(path.IsPlayerInside(15.1f, 0.0f));

    ProcNPC area;
    area.SetOutline(Square(10.0f));
    area.triggerRadiusSq = 4.0f;
    EXPECT_FLOAT_EQ(area.boundingRadiusSq, 200.0f); // a quarter of the squared diagonal
    ASSERT_EQ(area.edges.size(), 4u);
    EXPECT_FLOAT_EQ(area.edges[3].b.x, -10.0f); // the last edge closes the ring
    const struct {
        float x, y;
        bool inside;
    } cases[] = {
        {0.0f, 0.0f, true},    // in the outline
        {11.5f, 0.0f, true},   // 1.5 from an edge, inside the bounding circle
        {12.0f, 0.0f, false},  // 2 from the edge: the edge bound is exclusive, ...
        {0.0f, 12.5f, false},  // ... and 2.5 is too far
        {13.0f, 13.0f, false}, // beyond the bounding circle
    };
    for (const auto& c : cases)
        EXPECT_EQ(area.IsPlayerInside(c.x, c.y), c.inside) << c.x << ", " << c.y;
}

TEST(ProcNPC, EntriesAreDrawnByShareAmongThoseWithRoomAndSpeed) {
    Population level;
    NPCDef& walker = level.Definition(0.0f);
    NPCDef& runner = level.Definition(8.0f);
    ProcNPCDef& slow = level.Entry(walker, 30.0f);
    ProcNPCDef& fast = level.Entry(runner, 50.0f, 1);
    auto area = level.Area({&slow, &fast});
    const struct {
        float speed, r;
        ProcNPCDef* chosen;
    } cases[] = {
        {0.0f, 30.0f, &slow},   // r reaching 0 exactly picks the entry
        {0.0f, 30.5f, &fast},   // the rest of the draw goes to the next
        {0.0f, 80.5f, nullptr}, // shares below 100 leave part of the draw empty
        {0.1f, 10.0f, &fast},   // SpeedMax 0: only while standing still
        {8.5f, 10.0f, nullptr}, // faster than every entry
    };
    for (const auto& c : cases)
        EXPECT_EQ(area->ChooseEntry(c.speed, c.r), c.chosen) << c.speed << ", " << c.r;
    // The entry's limit counts over every area that lists it.
    fast.liveCount = 1;
    auto other = level.Area({&fast});
    EXPECT_EQ(other->ChooseEntry(0.0f, 1.0f), nullptr);
    EXPECT_EQ(area->ChooseEntry(0.0f, 31.0f), nullptr);
}

TEST(ProcNPC, TheFirstUpdateTicksAndTheNextTickComesAfterTheInterval) {
    Population level;
    ProcNPCDef& entry = level.Entry(level.Definition());
    auto area = level.Area({&entry});
    RandomSeed(3);
    area->Update(StepMs);
    ASSERT_EQ(area->live.size(), 1u);
    EXPECT_EQ(entry.liveCount, 1);
    Npc* first = area->live[0].npc;
    EXPECT_TRUE(level.InWorld(first));
    EXPECT_NEAR(std::hypot(first->GetPosition()->x, first->GetPosition()->y), 10.0f, 1e-3f);
    const int steps = int(ProcNPC::SpawnIntervalMs / StepMs);
    for (int i = 1; i < steps; ++i) area->Update(StepMs);
    EXPECT_EQ(area->live.size(), 1u);
    area->Update(StepMs);
    EXPECT_EQ(area->live.size(), 2u);
    // A step of no time changes nothing.
    area->spawnTimerMs = 0;
    area->Update(0);
    EXPECT_EQ(area->live.size(), 2u);
    EXPECT_EQ(area->spawnTimerMs, 0);
}

TEST(ProcNPC, ATickOutsideTheAreaOrAtTheLimitSpawnsNothingAndWaitsAgain) {
    Population level;
    ProcNPCDef& entry = level.Entry(level.Definition());
    auto area = level.Area({&entry}, 1);
    level.hero.SetTransform({80.0f, 0.0f, 0.0f}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
    area->lastPlayerPosition = {80.0f, 0.0f, 0.0f};
    area->Update(StepMs);
    EXPECT_TRUE(area->live.empty());
    EXPECT_EQ(area->spawnTimerMs, ProcNPC::SpawnIntervalMs);
    level.hero.SetTransform({}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
    area->lastPlayerPosition = {};
    area->spawnTimerMs = 0;
    area->Update(StepMs);
    area->spawnTimerMs = 0;
    area->Update(StepMs);
    EXPECT_EQ(area->live.size(), 1u); // maxItems
}

TEST(ProcNPC, OutsideOnlyDefinitionsSpawnOutOfViewInsideTheOutline) {
    Population level;
    NPCDef& shy = level.Definition();
    shy.frustumInside = false;
    shy.distMin = 5.0f;
    shy.distMax = 40.0f;
    ProcNPCDef& entry = level.Entry(shy);
    auto area = level.Area({&entry}, 1000);
    area->SetOutline({{-30, -30, 0}, {30, -30, 0}, {30, 30, 0}, {-30, 30, 0}});
    RandomSeed(11);
    const ProcNPC::Frustum view = ViewAlongX();
    int found = 0;
    for (int i = 0; i < 300; ++i) {
        Vec3 p;
        if (!area->FindSpawnPoint(shy, {}, view, p)) continue;
        ++found;
        EXPECT_TRUE(ProcNPC::IsOutOfView(view, {p.x, p.y, p.z + 1.0f}, 2.0f)) << p.x << ", " << p.y;
        EXPECT_TRUE(PointInOutline(area->outline, p.x, p.y));
    }
    EXPECT_GT(found, 50);
    // A view whose corners do not exist (parallel planes) finds no point.
    ProcNPC::Frustum flat = view;
    flat[CameraNode::TopPlane] = flat[CameraNode::BottomPlane];
    flat[CameraNode::TopPlane].nz = -flat[CameraNode::TopPlane].nz;
    flat[CameraNode::FarPlane] = {0.0f, 0.0f, 1.0f, 0.0f};
    flat[CameraNode::NearPlane] = {0.0f, 0.0f, 1.0f, -1.0f};
    Vec3 p;
    EXPECT_FALSE(area->FindSpawnPoint(shy, {}, flat, p));
}

TEST(ProcNPC, RemovalQueuesTheDeadAndDespawnsTheUnseenOnePerStep) {
    Population level;
    NPCDef& d = level.Definition();
    d.unspawnTimer = 100;
    d.unspawnDistanceSquared = 0.0f;
    ProcNPCDef& entry = level.Entry(d);
    auto area = level.Area({&entry});
    Population::Ticks(*area, 4);
    ASSERT_EQ(area->live.size(), 4u);
    Npc* a = area->live[0].npc;
    Npc* b = area->live[1].npc;
    Npc* c = area->live[2].npc;
    Npc* e = area->live[3].npc;
    // b and c die: b goes to the World's destroy queue, and the pass stops there.
    b->dying = true;
    c->dying = true;
    level.SetCulled(*e, true);
    area->Update(StepMs);
    EXPECT_TRUE(level.Queued(b));
    EXPECT_EQ(area->live.size(), 3u);
    EXPECT_EQ(area->live[1].npc, c);
    EXPECT_EQ(entry.liveCount, 3);
    EXPECT_EQ(area->live[2].outOfViewMs, 0); // not reached this step
    area->Update(StepMs);
    EXPECT_TRUE(level.Queued(c));
    // e, out of view for 40 then 80 ms; at 120 it is despawned, out of the world.
    area->Update(StepMs);
    area->Update(StepMs);
    EXPECT_EQ(area->live.back().npc, e);
    EXPECT_EQ(area->live.back().outOfViewMs, 80);
    level.SetCulled(*a, false);
    area->Update(StepMs);
    ASSERT_EQ(area->live.size(), 1u);
    EXPECT_EQ(area->live[0].npc, a);
    EXPECT_FALSE(level.InWorld(e));
    EXPECT_EQ(entry.liveCount, 1);
}

TEST(ProcNPC, FarEnoughCountsToo) {
    Population level;
    NPCDef& d = level.Definition();
    d.unspawnTimer = 0;
    d.unspawnDistanceSquared = 400.0f;
    ProcNPCDef& entry = level.Entry(d);
    auto area = level.Area({&entry});
    area->Update(StepMs);
    ASSERT_EQ(area->live.size(), 1u);
    Npc& npc = *area->live[0].npc;
    level.SetCulled(npc, true);
    npc.UpdateDistance(); // 10 away: too near
    area->Update(StepMs);
    EXPECT_EQ(area->live.size(), 1u);
    level.hero.SetTransform({-100.0f, 0.0f, 0.0f}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
    npc.UpdateDistance();
    ASSERT_GE(npc.GetPlayerDistanceSq(), 400.0f);
    area->Update(StepMs);
    EXPECT_TRUE(area->live.empty());
}

TEST(ProcNPC, AMissionOrHidingDrainsOneCharacterPerStepAndSpawnsNothing) {
    Population level;
    ProcNPCDef& entry = level.Entry(level.Definition());
    auto area = level.Area({&entry});
    Population::Ticks(*area, 5);
    ASSERT_EQ(area->live.size(), 5u);
    std::vector<Npc*> spawned;
    for (const auto& l : area->live) spawned.push_back(l.npc);
    Quest mission;
    Quest::runningMainQuest = &mission;
    for (int step = 1; step <= 5; ++step) {
        Population::Ticks(*area, 1);
        EXPECT_EQ(area->live.size(), size_t(5 - step));
        EXPECT_FALSE(level.InWorld(spawned[size_t(step - 1)])); // the first one goes first
    }
    Population::Ticks(*area, 1);
    EXPECT_TRUE(area->live.empty());
    EXPECT_EQ(entry.liveCount, 0);
    Quest::runningMainQuest = nullptr;
    area->Update(StepMs);
    EXPECT_EQ(area->live.size(), 1u);
    area->SetHidden(true);
    area->Update(StepMs);
    EXPECT_TRUE(area->live.empty());
}

TEST(ProcNPC, ACharacterTheWorldDestroysLeavesTheLiveTable) {
    Population level;
    ProcNPCDef& entry = level.Entry(level.Definition());
    auto area = level.Area({&entry});
    Population::Ticks(*area, 2);
    ASSERT_EQ(area->live.size(), 2u);
    Npc* gone = area->live[0].npc;
    Npc* kept = area->live[1].npc;
    level.scene.QueueDestroy(gone);
    level.scene.DestroyAllQueued();
    ASSERT_EQ(area->live.size(), 1u);
    EXPECT_EQ(area->live[0].npc, kept);
    EXPECT_EQ(entry.liveCount, 1);
    // The player going too: the area keeps no pointer to it and spawns nothing.
    ProcNPC::ForgetCharacter(&level.hero);
    EXPECT_EQ(area->player, nullptr);
    Population::Ticks(*area, 1);
    EXPECT_EQ(area->live.size(), 1u);
}

TEST(ProcNPC, NetworkSpawnsOnlyAtNodesOutOfViewAndWalkToAnotherNode) {
    Population level;
    auto node = [&](int32_t id, std::vector<int32_t> to, float x, float y) {
        return static_cast<PathNode*>(level.Read(level.Record(id, to, x, y), UrbanType));
    };
    PathNode* behind = node(1, {2}, -20.0f, 0.0f);
    PathNode* ahead = node(2, {1}, 20.0f, 0.0f);
    for (PathNode* n : {behind, ahead}) n->LoadProperties();
    for (PathNode* n : {behind, ahead}) n->BuildLinks();
    ProcNPCDef& entry = level.Entry(level.Definition());
    auto area = level.Area({&entry});
    area->areaMode = false;
    area->centre = {};
    area->triggerRadiusSq = 10000.0f;
    PathNetwork ahead1;
    ahead1.AddNode(ahead);
    area->network = &ahead1;
    // The only node is in view: no spawn, and no other node is drawn in the same tick.
    area->Update(StepMs);
    EXPECT_TRUE(area->live.empty());
    // A network of one node out of view: a spawn without a walk (no other node to walk to).
    PathNetwork behind1;
    behind1.AddNode(behind);
    area->network = &behind1;
    area->spawnTimerMs = 0;
    area->Update(StepMs);
    ASSERT_EQ(area->live.size(), 1u);
    Npc* alone = area->live[0].npc;
    EXPECT_FLOAT_EQ(alone->GetPosition()->x, -20.0f);
    EXPECT_TRUE(alone->nodePath.empty());
    EXPECT_EQ(behind1.RemoveCharacter(alone), true);
    area->live.clear();
    entry.liveCount = 0;
    // Two nodes: the walk leads from the spawn node to the other one.
    PathNetwork both;
    both.AddNode(behind);
    both.AddNode(ahead);
    area->network = &both;
    for (int i = 0; i < 20 && area->live.empty(); ++i) {
        area->spawnTimerMs = 0;
        area->Update(StepMs);
    }
    ASSERT_EQ(area->live.size(), 1u);
    Npc* walker = area->live[0].npc;
    ASSERT_FALSE(walker->nodePath.empty());
    EXPECT_EQ(walker->nodePath.front(), behind);
    EXPECT_EQ(walker->nodePath.back(), ahead);
    // Its walk over, out of view, it leaves the network and the table.
    level.SetCulled(*walker, true);
    walker->nodePathIndex = uint32_t(walker->nodePath.size());
    walker->moveActionDone = true;
    area->Update(StepMs);
    EXPECT_TRUE(area->live.empty());
    EXPECT_FALSE(both.RemoveCharacter(walker));

    // A walk is over too, out of view, when the walker is blocked or its next node is taken.
    for (const bool blocked : {true, false}) {
        for (int i = 0; i < 20 && area->live.empty(); ++i) {
            area->spawnTimerMs = 0;
            area->Update(StepMs);
        }
        ASSERT_EQ(area->live.size(), 1u) << blocked;
        Npc* stopped = area->live[0].npc;
        ASSERT_LT(stopped->nodePathIndex, stopped->nodePath.size());
        level.SetCulled(*stopped, true);
        stopped->blocked = blocked;
        PathNode* next = stopped->nodePath[stopped->nodePathIndex] == behind ? behind : ahead;
        next->SetHidden(!blocked);
        area->spawnTimerMs = 1000; // no spawn in this step
        area->Update(StepMs);
        next->SetHidden(false);
        EXPECT_TRUE(area->live.empty()) << blocked;
    }
}

TEST(ProcNPC, LoadsItsEntriesAndChoosesPathOrAreaModeFromItsLinks) {
    Population level;
    NPCDef& d = *level.AddNew<LoadedDef>(50);
    auto entryValue = [&](int32_t itemId) {
        PropertyValueDesc value;
        value.typeId = EntryType;
        value.object = std::make_shared<EntityRecordDesc>();
        value.object->properties = {Property(level.item, 2, {IntValue(itemId)}),
                                    Property(level.spawnPgt, 0, {FloatValue(40.0f)}),
                                    Property(level.maxItems, 2, {IntValue(3)})};
        return value;
    };
    auto area = [&](int32_t id, std::vector<int32_t> to, Vec3 at, bool entries) {
        EntityRecordDesc record = level.Record(id, to, at.x, at.y);
        record.properties.push_back(Property(level.maxItems, 2, {IntValue(4)}));
        record.properties.push_back(Property(level.triggerRadius, 0, {FloatValue(3.0f)}));
        if (entries)
            record.properties.push_back(
                Property(level.npcDefs, 4, {entryValue(50), entryValue(51)}));
        return static_cast<ProcNPC*>(level.Read(record, AreaType));
    };
    auto point = [&](int32_t id, std::vector<int32_t> to, Vec3 at, int32_t type = PointType) {
        return level.Read(level.Record(id, to, at.x, at.y), type);
    };
    // A chain of three points closed back to the area, and an area tied to an urban node.
    ProcNPC* chained = area(1, {2, 3}, {0, 0, 0}, true);
    point(2, {1, 3}, {10, 0, 0});
    point(3, {2, 1}, {5, 10, 0});
    ProcNPC* tied = area(4, {5}, {40, 40, 0}, false);
    Entity* corner = point(5, {4}, {42, 40, 0}, UrbanType);
    level.LoadAndFinish();

    ASSERT_EQ(chained->entries.size(), 2u);
    EXPECT_EQ(chained->entries[0]->definition, &d);
    EXPECT_EQ(chained->entries[1]->definition, nullptr); // 51 names no NPCDef: never drawn
    EXPECT_FLOAT_EQ(chained->entries[0]->spawnPercent, 40.0f);
    EXPECT_EQ(chained->entries[0]->maxItems, 3);
    EXPECT_EQ(chained->maxItems, 4);
    EXPECT_FLOAT_EQ(chained->triggerRadiusSq, 9.0f);
    EXPECT_TRUE(chained->areaMode);
    EXPECT_EQ(chained->outline.size(), 3u);
    EXPECT_FLOAT_EQ(chained->centre.x, 5.0f);
    EXPECT_FLOAT_EQ(chained->centre.y, 5.0f);
    EXPECT_FLOAT_EQ(chained->boundingRadiusSq, 50.0f);
    EXPECT_EQ(chained->ChooseEntry(0.0f, 50.0f), nullptr);
    EXPECT_EQ(chained->ChooseEntry(0.0f, 40.0f), chained->entries[0]);

    EXPECT_FALSE(tied->areaMode);
    EXPECT_EQ(tied->linkedNode, corner);
    EXPECT_EQ(tied->network, nullptr); // no urban network reaches it
    EXPECT_FLOAT_EQ(tied->centre.x, 40.0f);
    EXPECT_TRUE(tied->entries.empty());
    EXPECT_TRUE(tied->IsPlayerInside(41.0f, 42.0f));
}

TEST(ProcNPC, JoiningThePatrolNeedsANetwork) {
    ProcNPC area;
    npc_ai::Guard guard({1.0f, 0.0f, 0.0f});
    EXPECT_FALSE(area.JoinPatrolNetwork(guard));
    EXPECT_EQ(guard.pathNetwork, nullptr);
}

TEST(ProcNPC, HostileRecordsLoadIntoAnAreaThatSpawnsNothing) {
    Population level;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        int32_t maxItems;
        float radius;
        int32_t limited;
    } cases[] = {
        {std::numeric_limits<int32_t>::max(), nan, ProcNPC::MaxLiveItems},
        {-5, 1e30f, 0},
        {3, -2.0f, 3},
    };
    int32_t id = 1;
    for (const auto& c : cases) {
        // "NPCDefs" as numbers, a link to itself only, no mesh of that name.
        EntityRecordDesc record = level.Record(id, {id}, 0.0f, 0.0f);
        record.properties.push_back(Property(level.maxItems, 2, {IntValue(c.maxItems)}));
        record.properties.push_back(Property(level.triggerRadius, 0, {FloatValue(c.radius)}));
        record.properties.push_back(Property(level.npcDefs, 2, {IntValue(7), IntValue(8)}));
        auto* area = static_cast<ProcNPC*>(level.Read(record, AreaType));
        area->LoadProperties();
        area->FinishInit();
        EXPECT_EQ(area->maxItems, c.limited);
        EXPECT_TRUE(area->entries.empty());
        Population::Ticks(*area, 3);
        EXPECT_TRUE(area->live.empty());
        ++id;
    }
}

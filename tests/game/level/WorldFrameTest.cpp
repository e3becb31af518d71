/*
 * Checks what a World does around a frame: emptying its destroy queue, updating, rendering,
 * writing its draw list, and services such as checkpoint warps, ground probes, fog lookup and
 * clean-ups. Tests build a FrameFixture, which creates objects through the World, remembers them,
 * and notes those handed to the destroy queue, so that at the end it deletes just the ones the
 * World has not. Managers such as the camera or trail manager are simply constructed in a test,
 * and the World reaches them without being given them. Several tests run a table of cases, with a
 * new fixture for each where state would carry over.
 */
#include "engine/core/MemoryStream.h"
#include "fx/effects/TrailManager.h"
#include "game/ai/Npc.h"
#include "game/ai/population/ProcQuest.h"
#include "game/characters/Player.h"
#include "game/characters/Vehicle.h"
#include "game/combat/ProjectilePool.h"
#include "game/combat/WeaponDef.h"
#include "game/objects/BuiltinObjectClasses.h"
#include "game/objects/Campsite.h"
#include "game/objects/CampsiteRegistry.h"
#include "game/objects/FogArea.h"
#include "game/objects/FogManager.h"
#include "game/objects/InDoorArea.h"
#include "game/objects/InteractionComponent.h"
#include "game/objects/LensFlare.h"
#include "game/objects/LevelDef.h"
#include "game/objects/LostRoomRegistry.h"
#include "game/objects/camera/CameraManager.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/collision/CollisionWorld.h"
#include "world/Deco.h"
#include "world/LevelGroup.h"
#include "world/LevelTypeDesc.h"
#include "world/TypeIndexMap.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <set>
#include <vector>

namespace {

// A model of the test's own with the facts of its last cull test; the models outlive the decos,
// which the World's queue may destroy.
AnimatedModelInstance* GiveModel(Deco* deco, float distance, bool culled) {
    // Static, so the models last until the program ends. Each sits in its own heap block, so the
    // raw pointers handed out stay valid as the list grows.
    static std::deque<std::unique_ptr<AnimatedModelInstance>> models;
    models.push_back(std::make_unique<AnimatedModelInstance>(nullptr));
    AnimatedModelInstance* model = models.back().get();
    model->cameraDistance = distance;
    model->cullState = culled ? Renderable::Culled : Renderable::Inside;
    deco->SetModel(model);
    return model;
}

// A World whose objects come from the game's classes. Objects the World destroys through its
// queue are its to delete; the fixture takes the rest out of the World and deletes them.
bool MakeRegistries() {
    // Made only when there is none. The pointer is not kept, because the registry is reached
    // through GetInstance and the World takes care of deleting it.
    if (!CampsiteRegistry::GetInstance()) new CampsiteRegistry();
    if (!LostRoomRegistry::GetInstance()) new LostRoomRegistry();
    // The result carries no news; it lets the call serve as a member initializer that runs before
    // the World is built.
    return true;
}

// Owns a World and the objects made for it. Members are built in the order declared, so the
// registries exist before the World. The destructor body deletes the remaining objects while the
// World, the types and the names are all still there.
struct FrameFixture {
    // The registries a level load makes; a World deletes the current ones when it goes.
    bool registries = MakeRegistries();
    World world;
    // A deque keeps its elements in place when one is added at the end. Each type points at its
    // name here, and a vector would leave those pointers dangling when it grows.
    std::deque<PooledString> names;
    std::deque<LevelTypeDesc> types;
    // Raw pointers to everything Make created, in that order. Some may already be destroyed, so
    // check against queued before following one.
    std::vector<Entity*> made;
    // Every object ever passed to Queue. Entries are not taken out when the World destroys the
    // object.
    std::set<Entity*> queued;

    FrameFixture() {
        RegisterBuiltinObjectClasses();
        // The index map is shared by all tests in the process, so it is emptied before the
        // built-in types are registered again.
        TypeIndexMap::Instance().ResetForTest();
        World::RegisterBuiltinTypeIndices();
    }
    ~FrameFixture() {
        // The World lets go of the player and the object lists first, so it holds no pointers
        // there to objects deleted below.
        world.SetPlayer(nullptr);
        for (std::vector<Entity*>* list :
             {&world.characters, &world.vehicles, &world.indoorAreas, &world.campsites})
            list->clear();
        for (Entity* object : made) {
            // An object that was queued but is no longer in the queue has been destroyed by the
            // World, and deleting it again would be a double delete. One still waiting in the
            // queue is deleted here. Only addresses are compared, so a destroyed object is not
            // touched.
            const bool destroyed = queued.count(object) != 0 &&
                                   std::find(world.destroyQueue.begin(), world.destroyQueue.end(),
                                             object) == world.destroyQueue.end();
            if (destroyed) continue;
            // The tables must forget the object before it is deleted.
            world.entities.Remove(object);
            world.GetCheckpoints().Remove(object);
            delete object;
        }
        // What is left are addresses of objects just deleted, so they are dropped before the
        // World's own destructor runs.
        world.destroyQueue.clear();
    }

    // Creates an object by its class name and keeps it for the clean-up. The result is null when
    // the object is not a T, but it is still remembered and deleted. An id of 0 is what objects
    // get when the test does not look them up.
    template <class T = Entity>
    T* Make(const char* typeName, int32_t id = 0) {
        names.emplace_back(typeName);
        LevelTypeDesc& type = types.emplace_back();
        type.name = &names.back();
        Entity* object = world.CreateObject(&type);
        object->SetId(id);
        made.push_back(object);
        return dynamic_cast<T*>(object);
    }
    // A deco with a model whose last cull test gave these facts.
    Deco* MakeSeen(float distance, bool culled = false) {
        Deco* deco = Make<Deco>("deco");
        GiveModel(deco, distance, culled);
        return deco;
    }
    // Tests must queue their objects through this and not through the World directly; otherwise
    // the destructor would not know that the World had deleted them.
    void Queue(Entity* object) {
        queued.insert(object);
        world.QueueDestroy(object);
    }
    bool InQueue(const Entity* object) const {
        return std::find(world.destroyQueue.begin(), world.destroyQueue.end(), object) !=
               world.destroyQueue.end();
    }
};

// Follows the pointer, so use it only while the object is alive; for one that may be destroyed,
// ask InQueue, which compares addresses.
bool Hidden(const Entity* object) {
    return (object->GetFlags() & Entity::FlagHidden) != 0;
}

// A world object that counts its updates and draws.
class CountingObject : public WorldObject {
public:
    void Update(uint32_t elapsedMs) override {
        ++updates;
        lastStepMs = elapsedMs;
    }
    void Draw() override { ++draws; }
    int updates = 0;
    int draws = 0;
    uint32_t lastStepMs = 0;
};

} // namespace

TEST(WorldDestroyQueue, QueueingTwiceLeavesOneEntryAtTheEnd) {
    FrameFixture f;
    Entity* a = f.Make("marker");
    Entity* b = f.Make("marker");
    f.Queue(a);
    f.Queue(b);
    // Queueing a again moves it behind b instead of adding a second entry, so it cannot be
    // destroyed twice. Null is ignored.
    f.Queue(a);
    EXPECT_EQ(f.world.destroyQueue, (std::vector<Entity*>{b, a}));
    f.world.QueueDestroy(nullptr);
    EXPECT_EQ(f.world.destroyQueue.size(), 2u);
}

TEST(WorldDestroyQueue, PastFourVisibleEntriesTheFarthestIsHiddenThenDestroyed) {
    struct Case {
        int count;
        bool hides;
    };
    // With five entries the distances are 10, 11, 90, 13 and 14. The first pass hides the one at
    // 90 and keeps all five; the second destroys it and leaves four. With three or four entries
    // nothing is hidden, even though one is at 90.
    for (Case c : {Case{3, false}, Case{4, false}, Case{5, true}}) {
        FrameFixture f;
        std::vector<Deco*> decos;
        // The farthest sits in the middle, so queue order does not pick it.
        for (int i = 0; i < c.count; ++i) {
            decos.push_back(f.MakeSeen(i == c.count / 2 ? 90.0f : 10.0f + float(i)));
            f.Queue(decos.back());
        }
        f.world.UpdateDestroyQueue();
        ASSERT_EQ(f.world.destroyQueue.size(), size_t(c.count)) << c.count;
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(Hidden(decos[size_t(i)]), c.hides && i == c.count / 2) << c.count << " " << i;
        f.world.UpdateDestroyQueue();
        EXPECT_EQ(f.world.destroyQueue.size(), size_t(c.count - (c.hides ? 1 : 0))) << c.count;
        if (c.hides) {
            // The object is gone by now, so only its address may be used.
            EXPECT_FALSE(f.InQueue(decos[size_t(c.count / 2)]));
        }
    }
}

TEST(WorldDestroyQueue, SecondPassSkipsLivingNpcsAndHidesACulledEntry) {
    FrameFixture f;
    // A living NPC far away is not a candidate; a lying dead one with its weapons is.
    Npc* living = f.Make<Npc>("npc");
    GiveModel(living, 80.0f, false);
    Npc* dead = f.Make<Npc>("npc");
    GiveModel(dead, 60.0f, false);
    dead->dead = true;
    dead->animationEnded = true;
    f.Queue(living);
    f.Queue(dead);
    // These bring the queue to five entries, one past the four allowed. The living NPC at 80 is
    // the farthest, yet the dead one at 60 is hidden.
    for (int i = 0; i < 3; ++i) f.Queue(f.MakeSeen(5.0f));
    f.world.UpdateDestroyQueue();
    EXPECT_FALSE(Hidden(living));
    EXPECT_TRUE(Hidden(dead));

    // A culled entry nearer than the distance rule is hidden at once, ending the pass.
    FrameFixture g;
    Deco* culled = g.MakeSeen(20.0f, true);
    Deco* far = g.MakeSeen(99.0f);
    g.Queue(culled);
    for (int i = 0; i < 3; ++i) g.Queue(g.MakeSeen(5.0f));
    // At 99 this would be the choice by distance. It stays visible because the culled entry ahead
    // of it has already ended the pass.
    g.Queue(far);
    g.world.UpdateDestroyQueue();
    EXPECT_TRUE(Hidden(culled));
    EXPECT_FALSE(Hidden(far));
}

TEST(WorldDestroyQueue, CulledObjectGoesFromTheDistanceRuleOn) {
    struct Case {
        float distance;
        bool culled;
        bool destroyed;
    };
    // The limit of 150 is inclusive and works only together with culling: at 149.9 a culled object
    // stays, and at 400 one in view stays. A single entry keeps the rule about more than four out
    // of play.
    for (Case c : {Case{149.9f, true, false}, Case{150.0f, true, true}, Case{400.0f, false, false},
                   Case{400.0f, true, true}}) {
        FrameFixture f;
        Deco* deco = f.MakeSeen(c.distance, c.culled);
        f.Queue(deco);
        f.world.UpdateDestroyQueue();
        EXPECT_EQ(f.world.destroyQueue.empty(), c.destroyed) << c.distance << " " << c.culled;
    }
}

TEST(WorldDestroyQueue, AttachedModelsAndModellessObjectsStayUntilHidden) {
    FrameFixture f;
    // Culled and at 500, both decos would go by the distance rule; the attachment marks alone hold
    // them back.
    Deco* carrier = f.MakeSeen(500.0f, true);
    carrier->GetModel()->carriesAttachment = 1;
    Deco* attached = f.MakeSeen(500.0f, true);
    attached->GetModel()->attachedElsewhere = 1;
    Entity* plain = f.Make("marker");
    for (Entity* object : {static_cast<Entity*>(carrier), static_cast<Entity*>(attached), plain})
        f.Queue(object);
    // Several passes, to show that the objects are kept and not merely destroyed a pass later.
    for (int i = 0; i < 3; ++i) f.world.UpdateDestroyQueue();
    EXPECT_EQ(f.world.destroyQueue.size(), 3u);
    // The marker has no model and so no cull facts; hiding it is what lets the next pass destroy
    // it.
    plain->SetVisible(false);
    f.world.UpdateDestroyQueue();
    EXPECT_EQ(f.world.destroyQueue, (std::vector<Entity*>{carrier, attached}));
}

TEST(WorldDestroyQueue, CulledDeadNpcGoesOnceItsDeadTimeExceedsTheLimit) {
    // The counter is read before the step's 40 ms are added.
    struct Case {
        int32_t startMs;
        int stepsKept;
    };
    // The limit is 5000 ms and must be exceeded. From 4960 the first pass reads 4960 and the
    // second 5000, both kept; the counter then stands at 5040 and the third pass destroys the NPC.
    // From 0 it takes 126 kept passes to reach 5040, and 5001 goes at once.
    for (Case c : {Case{0, 126}, Case{4960, 2}, Case{5001, 0}}) {
        FrameFixture f;
        Npc* npc = f.Make<Npc>("npc", 40);
        // A distance of 10 is far below the distance rule, so only the dead time can remove this
        // NPC.
        GiveModel(npc, 10.0f, true);
        npc->dying = true;
        npc->deadTimeMs = c.startMs;
        f.world.AddNpc(npc);
        f.Queue(npc);
        for (int i = 0; i < c.stepsKept; ++i) f.world.UpdateDestroyQueue();
        ASSERT_TRUE(f.InQueue(npc)) << c.startMs;
        EXPECT_EQ(npc->deadTimeMs, c.startMs + 40 * c.stepsKept);
        f.world.UpdateDestroyQueue();
        EXPECT_TRUE(f.world.destroyQueue.empty()) << c.startMs;
        // Destroying through the queue also takes the NPC out of the character list and the id
        // table, which AddNpc had filled.
        EXPECT_TRUE(f.world.characters.empty());
        EXPECT_EQ(f.world.entities.GetCount(), 0u);
    }
    // In view, a dead character's counter does not run.
    FrameFixture f;
    Npc* npc = f.Make<Npc>("npc");
    GiveModel(npc, 10.0f, false);
    npc->dead = true;
    f.Queue(npc);
    f.world.UpdateDestroyQueue();
    EXPECT_EQ(npc->deadTimeMs, 0);
}

TEST(WorldDestroyQueue, DestroyAllQueuedKeepsOnlyTheRiddenHorse) {
    FrameFixture f;
    Player* player = f.Make<Player>("player");
    f.world.SetPlayer(player);
    Vehicle* horse = f.Make<Vehicle>("vehicle", 5);
    Vehicle* other = f.Make<Vehicle>("vehicle", 6);
    Npc* npc = f.Make<Npc>("npc", 7);
    // Being ridden by the player is the one thing that sets this horse apart from the other
    // vehicle. It keeps its place in the queue, the vehicle list and the id table.
    player->ridden = horse;
    f.world.AddVehicle(horse);
    f.world.AddVehicle(other);
    f.world.AddNpc(npc);
    for (Entity* object : {static_cast<Entity*>(horse), static_cast<Entity*>(npc),
                           static_cast<Entity*>(other), f.Make("marker")})
        f.Queue(object);
    f.world.DestroyAllQueued();
    EXPECT_EQ(f.world.destroyQueue, std::vector<Entity*>{horse});
    EXPECT_EQ(f.world.characters, std::vector<Entity*>{});
    EXPECT_EQ(f.world.vehicles, std::vector<Entity*>{horse});
    EXPECT_EQ(f.world.entities.FindById(5), horse);
    EXPECT_EQ(f.world.entities.FindById(7), nullptr);
    // This list is static and shared by all Worlds. A size of 1 shows that the destroyed vehicle
    // left it and that no earlier test left one behind.
    EXPECT_EQ(Vehicle::allVehicles.size(), 1u);
}

TEST(WorldDestroyQueue, DestroyedObjectLeavesEveryListAndPointer) {
    FrameFixture f;
    // One place where the World keeps object pointers: hold puts the object there, holds tells
    // whether it is still there. The second runs after the object was destroyed, so it must look
    // at the World only and not follow the pointer.
    struct Holder {
        const char* what;
        void (*hold)(FrameFixture&, Entity*);
        bool (*holds)(FrameFixture&, Entity*);
    };
    const Holder holders[] = {
        {"player", [](FrameFixture& g, Entity* e) { g.world.SetPlayer(e); },
         [](FrameFixture& g, Entity*) { return g.world.GetPlayer() != nullptr; }},
        {"checkpoint",
         [](FrameFixture& g, Entity* e) {
             // Being in the table and being the current checkpoint are separate references, so
             // both are set and both must be cleared.
             g.world.GetCheckpoints().Add(e);
             g.world.SetCurrentCheckpoint(e);
         },
         [](FrameFixture& g, Entity*) {
             return g.world.GetCurrentCheckpoint() != nullptr ||
                    g.world.GetCheckpoints().GetCount() != 0;
         }},
        {"shake", [](FrameFixture& g, Entity* e) { g.world.GetShakeEffects()[1] = e; },
         [](FrameFixture& g, Entity*) { return g.world.GetShakeEffects()[1] != nullptr; }},
        {"indoor", [](FrameFixture& g, Entity* e) { g.world.indoorAreas.push_back(e); },
         [](FrameFixture& g, Entity*) { return !g.world.indoorAreas.empty(); }},
        {"lists",
         [](FrameFixture&, Entity* e) {
             static_cast<WorldObject*>(e)->SetUpdating(true);
             static_cast<WorldObject*>(e)->SetDrawing(true);
         },
         [](FrameFixture& g, Entity*) {
             return !g.world.updateList.empty() || !g.world.drawList.empty();
         }},
        {"table", [](FrameFixture& g, Entity* e) { g.world.entities.Add(e); },
         [](FrameFixture& g, Entity*) { return g.world.entities.GetCount() != 0; }},
    };
    for (const Holder& h : holders) {
        FrameFixture g;
        Deco* deco = g.MakeSeen(1.0f);
        deco->SetId(3);
        h.hold(g, deco);
        // In view at a distance of 1, the deco would otherwise stay queued; hiding it makes the
        // single pass below destroy it.
        deco->SetVisible(false);
        g.Queue(deco);
        g.world.UpdateDestroyQueue();
        EXPECT_TRUE(g.world.destroyQueue.empty()) << h.what;
        EXPECT_FALSE(h.holds(g, deco)) << h.what;
    }
    // A group keeps its member's place, emptied.
    auto group = std::make_unique<LevelGroup>();
    Deco* member = f.MakeSeen(1.0f);
    group->members = {member};
    f.world.groups.Add(group.get());
    member->SetVisible(false);
    f.Queue(member);
    f.world.UpdateDestroyQueue();
    // The entry becomes null and is not erased, so the positions of other members do not shift.
    // Code that walks a group has to expect nulls.
    EXPECT_EQ(group->members, std::vector<Entity*>{nullptr});
    // The group belongs to this test and is deleted before the fixture, so the World must let go
    // of it first.
    f.world.groups.Remove(group.get());
}

TEST(WorldFrame, PausedStopsTheLogicButNotTheCamera) {
    FrameFixture f;
    CameraManager cameras(nullptr);
    ProjectilePool projectiles;
    TrailManager trails;
    Player* player = f.Make<Player>("player");
    f.world.SetPlayer(player);
    InteractionComponent candidate;
    CountingObject counted;
    counted.SetEnabled(true);
    counted.SetUpdating(true);
    Deco* hidden = f.MakeSeen(1.0f);
    hidden->SetVisible(false);
    f.Queue(hidden);
    // The timers are static and carry over between tests, so later checks compare with this
    // starting value and not with zero.
    const uint32_t timer = ProcQuest::typeTimersMs[0];

    f.world.paused = true;
    player->currentInteraction = &candidate;
    // The argument asks for a logic step. Paused wins over it: the camera still updates, but
    // objects, projectiles, trails, timers and the destroy queue all stand still.
    f.world.Update(true);
    EXPECT_EQ(cameras.GetUpdateCount(), 1u);
    EXPECT_EQ(counted.updates, 0);
    EXPECT_EQ(projectiles.GetUpdateCount(), 0u);
    EXPECT_EQ(trails.GetElapsedMs(), 0);
    EXPECT_EQ(ProcQuest::typeTimersMs[0], timer);
    EXPECT_EQ(player->currentInteraction, &candidate) << "no hand-over while paused";
    EXPECT_EQ(f.world.destroyQueue.size(), 1u);

    f.world.paused = false;
    // A step length unlike the 40 ms of the queue tests, to show that this value is what reaches
    // the objects, trails and timers.
    f.world.logicStepMs = 33;
    // Not paused but without a logic step: the camera and the destroy queue run, and the hidden
    // deco goes, while the object update is left out.
    f.world.Update(false);
    EXPECT_EQ(cameras.GetUpdateCount(), 2u);
    EXPECT_EQ(counted.updates, 0);
    EXPECT_EQ(projectiles.GetUpdateCount(), 0u);
    EXPECT_TRUE(f.world.destroyQueue.empty());

    f.world.Update(true);
    EXPECT_EQ(cameras.GetUpdateCount(), 3u);
    EXPECT_EQ(counted.updates, 1);
    EXPECT_EQ(counted.lastStepMs, 33u);
    EXPECT_EQ(projectiles.GetUpdateCount(), 1u);
    EXPECT_EQ(trails.GetElapsedMs(), 33);
    EXPECT_EQ(ProcQuest::typeTimersMs[0], timer + 33);
    // A logic step hands the current interaction over to the previous one and clears it, so a new
    // candidate has to be set for each step.
    EXPECT_EQ(player->previousInteraction, &candidate);
    EXPECT_EQ(player->currentInteraction, nullptr);

    // A disabled object keeps its place in the update list and is passed over.
    counted.SetEnabled(false);
    f.world.Update(true);
    EXPECT_EQ(counted.updates, 1);
    // The object lives on the stack and goes before the World, so it leaves the update list first.
    counted.SetUpdating(false);
}

TEST(WorldFrame, RenderDrawsTheDrawListAndTheManagers) {
    FrameFixture f;
    CameraManager cameras(nullptr);
    CountingObject a, b;
    a.SetDrawing(true);
    b.SetDrawing(true);
    f.world.Render();
    EXPECT_EQ(a.draws, 1);
    EXPECT_EQ(b.draws, 1);
    EXPECT_EQ(cameras.GetApplyCount(), 1u);

    // The aim model is drawn while the player aims a weapon that has one.
    LensFlare flare;
    Player* player = f.Make<Player>("player");
    WeaponDef* bow = f.Make<WeaponDef>("WeaponDef");
    ASSERT_NE(bow, nullptr);
    f.world.SetPlayer(player);
    player->heldWeapon = bow;
    struct Case {
        bool aiming;
        bool aimModel;
        uint32_t drawn;
    };
    uint32_t drawn = 0;
    // Both conditions are needed. The weapon's counter is not reset between cases, so the expected
    // sum runs 0, 0, 1.
    for (Case c : {Case{true, false, 0}, Case{false, true, 0}, Case{true, true, 1}}) {
        player->aimViewActive = c.aiming;
        bow->hasAimModel = c.aimModel;
        f.world.Render();
        drawn += c.drawn;
        EXPECT_EQ(bow->GetAimRenderCount(), drawn) << c.aiming << c.aimModel;
    }
    EXPECT_EQ(flare.GetRenderCount(), 3u);
    a.SetDrawing(false);
    b.SetDrawing(false);
}

TEST(WorldFrame, DrawListStateBytes) {
    FrameFixture f;
    const PooledString rock("Rock"), tree("Tree");
    CountingObject shown, hidden;
    shown.SetId(7);
    shown.SetName(&rock);
    // Four different bytes make the order visible: the lowest comes first, giving 4, 3, 2, 1 in
    // the stream.
    hidden.SetId(0x01020304);
    hidden.SetName(&tree);
    hidden.SetVisible(false);
    shown.SetDrawing(true);
    hidden.SetDrawing(true);
    MemoryStream stream;
    f.world.WriteDrawListState(stream);
    // An entry is a four-byte id, a two-byte name length, the characters without a terminator, a
    // float and a visibility byte. The float 100.0 is 0x42C80000, so its bytes are 0, 0, 0xC8,
    // 0x42. Hidden objects are written too, with a 0 at the end.
    const std::vector<uint8_t> expected = {
        2, 0, 0,    0,                              // count
        7, 0, 0,    0,    4, 0, 'R', 'o', 'c', 'k', // id, name
        0, 0, 0xC8, 0x42, 1,                        // 100.0f, shown
        4, 3, 2,    1,    4, 0, 'T', 'r', 'e', 'e', // id, name
        0, 0, 0xC8, 0x42, 0,                        // 100.0f, hidden
    };
    const ByteBuffer& bytes = stream.GetBuffer();
    // An assertion and not an expectation, since the byte comparison would read past the end of a
    // shorter buffer.
    ASSERT_EQ(bytes.Size(), expected.size());
    EXPECT_EQ(std::memcmp(bytes.Data(), expected.data(), expected.size()), 0);

    MemoryStream empty;
    // An empty list is just its four-byte count of zero.
    World::WriteEmptyObjectList(empty);
    ASSERT_EQ(empty.GetBuffer().Size(), 4u);
    EXPECT_EQ(std::memcmp(empty.GetBuffer().Data(), "\0\0\0\0", 4), 0);
    shown.SetDrawing(false);
    hidden.SetDrawing(false);
}

TEST(WorldServices, WarpToCheckpointChoosesTheTarget) {
    struct Case {
        int32_t step;
        int32_t mode;
        int current; // index in the table, -1 none
        int target;
    };
    // The targets fit this arithmetic, wrapped to three checkpoints. Mode 0 takes the step as an
    // index: -1 gives 2. Mode 2 counts from one: -7 gives -8, which wraps to 1. Modes 1 and 9 add
    // the step to the current index, with none counting as -1: 2 + 1 wraps to 0, and -1 + 1 gives
    // 0.
    for (Case c : {Case{1, 1, 2, 0}, Case{-1, 0, -1, 2}, Case{0, 1, 1, 1}, Case{1, 1, -1, 0},
                   Case{1, 2, 0, 0}, Case{-7, 2, 0, 1}, Case{2, 9, 1, 0}}) {
        FrameFixture f;
        Player* player = f.Make<Player>("player");
        // Starts in cover so that the check below shows the warp putting the player back on the
        // ground.
        player->SetMoveMode(Actor::ModeCover);
        f.world.SetPlayer(player);
        std::vector<Entity*> points;
        for (int i = 0; i < 3; ++i) {
            points.push_back(f.Make("checkpoint"));
            // The x coordinate is ten times the index, so the player's position tells which
            // checkpoint was used.
            points.back()->SetTransform({float(i) * 10.0f, 1.0f, 2.0f}, Quat(), {1, 1, 1});
            f.world.GetCheckpoints().Add(points.back());
        }
        if (c.current >= 0) f.world.SetCurrentCheckpoint(points[size_t(c.current)]);
        f.world.WarpToCheckpoint(c.step, c.mode);
        const auto label = testing::Message() << c.step << " " << c.mode << " " << c.current;
        EXPECT_EQ(f.world.GetCurrentCheckpoint(), points[size_t(c.target)]) << label;
        EXPECT_EQ(player->GetMoveMode(), Actor::ModeGround) << label;
        EXPECT_FLOAT_EQ(player->GetPosition()->x, float(c.target) * 10.0f) << label;
        EXPECT_FLOAT_EQ(player->GetPosition()->z, 2.0f) << label;
    }
}

TEST(WorldServices, WarpOntoACampsiteStartsItsRestAndWithoutCheckpointsDoesNothing) {
    FrameFixture f;
    Player* player = f.Make<Player>("player");
    f.world.SetPlayer(player);
    // With an empty table there is no checkpoint to choose, and no index may be wrapped by a count
    // of zero.
    f.world.WarpToCheckpoint(1, 0);
    EXPECT_EQ(f.world.GetCurrentCheckpoint(), nullptr);
    Campsite* camp = f.Make<Campsite>("Campsite");
    ASSERT_NE(camp, nullptr);
    f.world.GetCheckpoints().Add(camp);
    f.world.WarpToCheckpoint(0, 0);
    EXPECT_EQ(f.world.GetCurrentCheckpoint(), camp);
    EXPECT_EQ(camp->GetRestState(), 5);
    // At the origin already: the player keeps having no transform.
    EXPECT_EQ(player->GetTransform(), nullptr);
}

TEST(WorldServices, GroundProbesCastTheirRays) {
    struct Case {
        float ground;
        bool hit;
    };
    // The probe from height 0 reaches ground at -200 but not at -500. The height starts at 7 to
    // show that a miss leaves the caller's value alone.
    for (Case c : {Case{-100.0f, true}, Case{-200.0f, true}, Case{-500.0f, false}}) {
        FrameFixture f;
        CollisionWorld collision;
        const float h = c.ground;
        // The origin lies exactly on the long edge of this triangle, so a ray through an edge has
        // to count as a hit.
        collision.AddTriangle({-1000, -1000, h}, {1000, -1000, h}, {-1000, 1000, h}, 1);
        // Needed after adding triangles and before any probe, as the rays search the tree.
        collision.RebuildTree();
        float z = 7.0f;
        EXPECT_EQ(f.world.ProbeGroundHeight(0.0f, 0.0f, z), c.hit) << h;
        EXPECT_FLOAT_EQ(z, c.hit ? h : 7.0f) << h;
    }
    FrameFixture f;
    // Must run before the next CollisionWorld is constructed; those of the loop are already gone,
    // so the World has none here.
    EXPECT_FALSE([&] {
        float z = 0;
        return f.world.ProbeGroundHeight(0, 0, z);
    }()) << "without collision";
    CollisionWorld collision;
    collision.AddTriangle({-10, -10, 30}, {10, -10, 30}, {-10, 10, 30}, 0x21);
    collision.RebuildTree();
    float z = 0;
    Vec3 normal;
    uint32_t flags = 0;
    // The surface lies 30 above the given point, so this probe also finds ground overhead. It
    // returns the triangle's flags unchanged along with an upward normal.
    ASSERT_TRUE(f.world.ProbeGroundNear({0, 0, 0}, z, normal, flags));
    EXPECT_FLOAT_EQ(z, 30.0f);
    EXPECT_GT(normal.z, 0.0f);
    EXPECT_EQ(flags, 0x21u);
    EXPECT_FALSE(f.world.ProbeGroundNear({50, 50, 0}, z, normal, flags));
}

TEST(WorldServices, IndoorAreaLookupActivatesItsFog) {
    FrameFixture f;
    LevelDef* level = f.Make<LevelDef>("leveldef");
    InDoorArea* hall = f.Make<InDoorArea>("inDoorArea");
    InDoorArea* cellar = f.Make<InDoorArea>("inDoorArea");
    FogArea* hallFog = f.Make<FogArea>("fogarea");
    FogArea* cellarFog = f.Make<FogArea>("fogarea");
    FogArea* levelFog = f.Make<FogArea>("fogarea");
    for (FogArea* area : {hallFog, cellarFog, levelFog}) area->LoadProperties();
    level->SetFogArea(levelFog);
    hall->SetBounds({{0, 0, 0}, {10, 10, 10}});
    hall->SetLinkedObject(hallFog);
    cellar->SetBounds({{5, 5, -10}, {20, 20, 10}});
    cellar->SetLinkedObject(cellarFog);
    // The order matters where areas overlap: the point (10, 10, 10) lies in both, and the hall,
    // being first, supplies the fog.
    f.world.indoorAreas = {hall, cellar};
    FogManager* fog = FogManager::GetInstance();
    struct Case {
        Vec3 point;
        bool activate;
        bool inside;
        const FogArea* zone;
    };
    // The cases build on each other. Points on the border count as inside, such as y = 5 and z =
    // -10 for the cellar. The last two do not activate anything, so the level's zone set by the
    // third case stays active, even for a point inside the hall.
    for (Case c :
         {Case{{10, 10, 10}, true, true, hallFog}, Case{{15, 5, -10}, true, true, cellarFog},
          Case{{30, 0, 0}, true, false, levelFog}, Case{{1, 1, 1}, false, true, levelFog},
          Case{{10.01f, 0, 0}, false, false, levelFog}}) {
        EXPECT_EQ(f.world.FindIndoorAreaAt(c.point, c.activate), c.inside) << c.point.x;
        EXPECT_EQ(fog->GetActiveZone(), c.zone->GetFogZone()) << c.point.x;
    }
    // In a level without a fog area the indoor zone stays active outside.
    level->SetFogArea(nullptr);
    f.world.FindIndoorAreaAt({1, 1, 1}, true);
    f.world.FindIndoorAreaAt({30, 0, 0}, true);
    EXPECT_EQ(fog->GetActiveZone(), hallFog->GetFogZone());

    // Fog areas that go take their zones along, and nothing links to them any more.
    level->SetFogArea(levelFog);
    for (FogArea* area : {hallFog, levelFog}) {
        area->SetHidden(true);
        // Hidden and then queued, each fog area is destroyed by the next single pass.
        f.Queue(area);
        f.world.UpdateDestroyQueue();
    }
    EXPECT_EQ(level->GetFogArea(), nullptr);
    EXPECT_EQ(hall->GetLinkedObject(), nullptr);
    EXPECT_EQ(fog->GetZones(), (std::vector<FogZone*>{cellarFog->GetFogZone()}));
    // The hall's zone was the active one, so its removal must leave no active zone instead of a
    // dangling pointer.
    EXPECT_EQ(fog->GetActiveZone(), nullptr);
    // The area is still found by its bounds; with its link cleared it simply has no fog to
    // activate.
    EXPECT_TRUE(f.world.FindIndoorAreaAt({1, 1, 1}, true));
    EXPECT_FALSE(f.world.FindIndoorAreaAt({30, 0, 0}, true));
    EXPECT_EQ(fog->GetActiveZone(), nullptr);
    // The manager outlives the World of a single test, so it is taken down here and its zones do
    // not reach the next one.
    FogManager::DestroyInstance();
}

TEST(WorldServices, CleanUpsHideTheDownAndTheAbandoned) {
    FrameFixture f;
    Npc* alive = f.Make<Npc>("npc");
    Npc* dying = f.Make<Npc>("npc");
    dying->dying = true;
    Npc* dead = f.Make<Npc>("npc");
    dead->dead = true;
    Vehicle* placedEmpty = f.Make<Vehicle>("vehicle");
    Vehicle* spawnedEmpty = f.Make<Vehicle>("vehicle");
    spawnedEmpty->spawnedAtRunTime = true;
    Vehicle* spawnedDriven = f.Make<Vehicle>("vehicle");
    spawnedDriven->spawnedAtRunTime = true;
    spawnedDriven->driver = alive;
    Vehicle* spawnedDead = f.Make<Vehicle>("vehicle");
    spawnedDead->spawnedAtRunTime = true;
    // A driver is given so that being dead is the only reason left for hiding this vehicle.
    spawnedDead->driver = alive;
    spawnedDead->dead = true;
    f.world.characters = {alive, dying, dead};
    f.world.vehicles = {placedEmpty, spawnedEmpty, spawnedDriven, spawnedDead};

    // Hides vehicles spawned at run time that have no driver or are dead. The one placed in the
    // level stays although it is empty, and characters are left alone.
    f.world.HideVehicles();
    EXPECT_FALSE(Hidden(placedEmpty));
    EXPECT_TRUE(Hidden(spawnedEmpty));
    EXPECT_FALSE(Hidden(spawnedDriven));
    EXPECT_TRUE(Hidden(spawnedDead));
    EXPECT_FALSE(Hidden(dead));

    // Both are shown again, so that what is hidden afterwards is the work of HideCharacters alone.
    spawnedEmpty->SetVisible(true);
    spawnedDead->SetVisible(true);
    // Also hides the dead vehicle, but leaves an abandoned one that is still intact.
    f.world.HideCharacters();
    EXPECT_FALSE(Hidden(alive));
    EXPECT_TRUE(Hidden(dying));
    EXPECT_TRUE(Hidden(dead));
    EXPECT_FALSE(Hidden(spawnedEmpty));
    EXPECT_TRUE(Hidden(spawnedDead));
}

TEST(WorldServices, ListsAndVisibilityById) {
    FrameFixture f;
    Npc* a = f.Make<Npc>("npc", 11);
    Npc* b = f.Make<Npc>("npc", 12);
    f.world.AddNpc(a);
    f.world.AddNpc(b);
    f.world.RemoveNpc(a);
    // Removing an NPC that is no longer listed has no effect. The object itself lives on and is
    // deleted by the fixture.
    f.world.RemoveNpc(a);
    EXPECT_EQ(f.world.characters, std::vector<Entity*>{b});
    EXPECT_EQ(f.world.entities.FindById(11), nullptr);
    f.world.SetVisibleById(12, false);
    EXPECT_TRUE(Hidden(b));
    // Neither 0 nor an id that is not in the table may change an object, so b has to stay hidden.
    f.world.SetVisibleById(0, true);
    f.world.SetVisibleById(99, true);
    EXPECT_TRUE(Hidden(b));
    f.world.SetVisibleById(12, true);
    EXPECT_FALSE(Hidden(b));
}

TEST(WorldServices, FastForwardEndsWithoutARunningScript) {
    FrameFixture f;
    bool skip = true;
    // The flag is passed as a variable and read back: with no script running the call leaves it
    // set, and the World must not remain in its skipping state.
    f.world.FastForwardCutscene(skip);
    EXPECT_TRUE(skip);
    EXPECT_FALSE(World::IsSkipping());
    skip = false;
    f.world.FastForwardCutscene(skip);
    EXPECT_FALSE(World::IsSkipping());
}

/*
 * Runs a spawn plan as a small state machine that Update advances by one logic step at a time.
 * Loading flattens the nested records into iterations, batches and rows and sizes a slot table for
 * the largest iteration. Starting picks an iteration; PrepareBatches then fills slots, SpawnStep
 * turns them into characters one by one, and Step waits for them to fall before it goes on to the
 * next batch. The slots are the shared state: planned counts those filled, spawned those already
 * used, and a null character counts as down.
 */
#include "game/objects/NPCSpawnArea.h"

#include "engine/core/Geometry.h"
#include "engine/core/Log.h"
#include "engine/core/Quat.h"
#include "engine/core/Random.h"
#include "game/ai/Npc.h"
#include "game/ai/paths/AIWaypoint.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Player.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "game/objects/Trigger.h"
#include "game/quests/Quest.h"
#include "game/script/EntityScriptHooks.h"
#include "game/script/ScriptGameplay.h"
#include "scene/collision/CollisionBody.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "world/EntityProperty.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

namespace {

// Null counts as down, so a slot whose character was released, forgotten or could not be made does
// not hold up its batch.
bool IsDown(const Npc* npc) {
    return npc == nullptr || npc->IsDying() || npc->IsDead();
}

// The nested objects of a list-valued property; none when the property is absent.
std::vector<Entity*> NestedObjects(const Entity& owner, const char* name) {
    std::vector<Entity*> out;
    if (const EntityProperty* property = owner.FindProperty(name))
        for (uint32_t i = 0; i < property->GetCount(); ++i)
            if (Entity* object = property->GetObject(i)) out.push_back(object);
    return out;
}

// Null when the row has no such link, when the id finds no object, or when the object is of
// another type.
template <class T>
const T* LinkedDefinition(const Entity& row, const PooledString& key) {
    uint32_t id = 0;
    if (!row.GetLinkProperty(key, id)) return nullptr;
    return dynamic_cast<const T*>(FindLevelObject(id));
}

// The area's timers advance by this fixed step; Update ignores the elapsed time it is given.
int32_t LogicStepMs() {
    const World* world = World::GetInstance();
    return world ? world->logicStepMs : World::DefaultLogicStepMs;
}

} // namespace

NPCSpawnArea::NPCSpawnArea(const LevelTypeDesc* typeRecord) : PolyLine(typeRecord) {
    spawnAreas.Add(this);
}

NPCSpawnArea::~NPCSpawnArea() {
    spawnAreas.Remove(this);
    // A waypoint would otherwise hand its character back to an area that is gone.
    for (AIWaypoint* waypoint : AIWaypoint::waypoints.Items())
        if (waypoint->occupant == this) waypoint->occupant = nullptr;
    if (hooks) hooks->Clear();
}

const PooledString* NPCSpawnArea::GetTypeName() const {
    static const PooledString name("NPCSpawnArea");
    return &name;
}

void NPCSpawnArea::LoadProperties() {
    PolyLine::LoadProperties();
    static const PooledString onTouchName("OnTouch"), randomName("RandomBatch"),
        delayInstanceName("DelayInstance"), delayBatchName("DelayBatch"), minName("MinNpcs"),
        loopName("LoopSpawn"), loopBatchName("InitialLoopBatch"), frustumName("OutFrustum"),
        skipName("skipFirstBatchDelay"), sizeName("Size");
    GetBoolProperty(onTouchName, onTouch);
    GetBoolProperty(randomName, randomBatch);
    GetIntProperty(delayInstanceName, delayInstance);
    GetIntProperty(delayBatchName, delayBatch);
    GetIntProperty(minName, minNpcs);
    GetBoolProperty(loopName, loopSpawn);
    GetIntProperty(loopBatchName, initialLoopBatch);
    GetBoolProperty(frustumName, outFrustum);
    GetBoolProperty(skipName, skipFirstDelay);
    GetVec3Property(sizeName, size);

    const Vec3* position = GetPosition();
    const Quat* rotation = GetRotation();
    const Vec3& scale = GetScale();
    box = std::make_unique<CollisionBody>(
        CollisionBody::KindBox, Trigger::BoxGroup, position ? *position : ZeroVector,
        rotation ? *rotation : IdentityRotation,
        Vec3{size.x * scale.x, size.y * scale.y, size.z * scale.z});

    // Reading the plan also sizes the slot table, which has to happen before the area can run.
    ReadPlan();

    ReadStateProperties();
    World* world = World::GetInstance();
    hooks = std::make_unique<EntityScriptHooks>(world ? world->GetLuaHost() : nullptr);
    hooks->Bind(this);
    SetUpdating(true);
}

void NPCSpawnArea::ReadPlan() {
    static const PooledString customName("customIterationIndex"), npcDefName("NPCDef"),
        vehicleDefName("VehicleDef"), countName("numNpcs");
    iterations.clear();
    anyCustomIndex = false;
    int32_t capacity = 0;
    // A nested object without its list contributes nothing.
    for (Entity* record : NestedObjects(*this, "QuestIterations")) {
        Iteration& iteration = iterations.emplace_back();
        record->GetIntProperty(customName, iteration.customIndex);
        if (iteration.customIndex >= 0) anyCustomIndex = true;
        int32_t total = 0;
        for (Entity* batchRecord : NestedObjects(*record, "batch")) {
            Batch& batch = iteration.batches.emplace_back();
            for (Entity* rowRecord : NestedObjects(*batchRecord, "batchRow")) {
                Row row;
                // Links are resolved now, not at spawn time. A row whose character definition is
                // not found is skipped by QueueBatch, yet its count still uses up part of the
                // iteration's ceiling.
                row.npcDef = LinkedDefinition<NPCDef>(*rowRecord, npcDefName);
                row.vehicleDef = LinkedDefinition<VehicleDef>(*rowRecord, vehicleDefName);
                rowRecord->GetIntProperty(countName, row.numNpcs);
                // A negative count plans nothing; the iteration's plan has a ceiling.
                row.numNpcs = std::clamp(row.numNpcs, 0, MaxSlots - total);
                total += row.numNpcs;
                batch.rows.push_back(row);
            }
        }
        // Only one iteration runs at a time, so the largest one sets the capacity: totals of 5 and
        // 12 need 12 slots.
        capacity = std::max(capacity, total);
    }
    // Rows hold counts and pointers to linked definitions, not to the nested records, so the
    // records can go now.
    if (EntityProperty* property = FindProperty("QuestIterations")) property->Free();
    slots.assign(size_t(capacity), Slot{});
}

void NPCSpawnArea::Fire(int32_t event) {
    // The area's course (start, batches, run out) is what its level's scripts hang on.
    const PooledString* name = GetName();
    LogPrintf("NPCSpawnArea %s: %s, batch %d, %d spawned", name ? name->c_str() : "?",
              EntityScriptHooks::EventNames[event], int(batchIndex), int(spawned));
    if (hooks) hooks->Fire(event);
}

// Dead characters are included until their slot is released or forgotten.
std::vector<Npc*> NPCSpawnArea::GetTracked() const {
    std::vector<Npc*> out;
    for (const Slot& slot : slots)
        if (slot.npc) out.push_back(slot.npc);
    return out;
}

bool NPCSpawnArea::AnyAlive() const {
    for (int32_t i = 0; i < planned; ++i)
        if (!IsDown(slots[size_t(i)].npc)) return true;
    return false;
}

int32_t NPCSpawnArea::CountAlive() const {
    int32_t alive = 0;
    for (int32_t i = 0; i < spawned; ++i)
        if (!IsDown(slots[size_t(i)].npc)) ++alive;
    return alive;
}

// If even one iteration has a custom index, only an exact match with the quest's level will do,
// and without a match the index stays -1. Otherwise the level is clamped: level 7 with three
// iterations selects index 2.
void NPCSpawnArea::SelectIteration() {
    const int32_t n = Quest::runningMainQuest ? Quest::runningMainQuest->level : 0;
    const int32_t count = int32_t(iterations.size());
    iterationIndex = -1;
    if (anyCustomIndex) {
        for (int32_t i = 0; i < count; ++i)
            if (iterations[size_t(i)].customIndex == n) {
                iterationIndex = i;
                break;
            }
    } else if (count > 0) {
        iterationIndex = std::clamp(n, 0, count - 1);
    }
}

void NPCSpawnArea::SetActive(bool on, bool reset) {
    if (on) {
        active = true;
        finished = false;
        state = StateStart;
        paused = false;
        firstPending = true;
        SelectIteration();
        // The planned count still describes the previous run here, so its leftovers are found;
        // PrepareBatches zeroes it on the next step.
        ReleaseAll(false);
    } else if (!reset) {
        // The slots are kept, because Update watches them until everyone is down.
        active = false;
        draining = true;
    } else {
        active = false;
        finished = false;
        firstPending = true;
        paused = false;
        ReleaseAll(true);
    }
}

void NPCSpawnArea::StopAll() {
    for (NPCSpawnArea* area : spawnAreas.Items()) area->SetActive(false, true);
}

// Keeps slots from pointing at a destroyed character. The emptied slot then counts as down, so a
// batch waiting on it can finish.
void NPCSpawnArea::ForgetCharacter(const Entity* character) {
    if (character == nullptr) return;
    for (NPCSpawnArea* area : spawnAreas.Items())
        for (Slot& slot : area->slots)
            if (slot.npc == character) slot.npc = nullptr;
}

void NPCSpawnArea::ReleaseWaypoint(int32_t waypointId) {
    const size_t count = std::min(links.size(), MaxLinks);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t bit = 1u << i;
        // Testing the bit keeps takenCount equal to the number of set bits. Link 3 is bit value 8;
        // a waypoint linked twice gives back both of its bits.
        if (int32_t(links[i]) == waypointId && (takenLinks & bit)) {
            takenLinks &= ~bit;
            --takenCount;
        }
    }
}

void NPCSpawnArea::RemoveMarker(Npc& npc) const {
    if (markerKind >= 0) ScriptGameplay::Get().SetMarker(&npc, false, markerKind);
}

void NPCSpawnArea::Release(Npc& npc, bool destroyNow) {
    // The marker goes first, while the character still exists. Without a World this is all that
    // happens.
    RemoveMarker(npc);
    World* world = World::GetInstance();
    if (!world) return;
    if (destroyNow)
        world->DestroyNow(&npc);
    else
        world->QueueDestroy(&npc);
}

void NPCSpawnArea::ReleaseAll(bool destroyNow) {
    for (int32_t i = 0; i < planned; ++i) {
        Slot& slot = slots[size_t(i)];
        if (Npc* npc = slot.npc) {
            // The slot is emptied before the character is handed over, so the area no longer
            // points at it when it is destroyed.
            slot.npc = nullptr;
            Release(*npc, destroyNow);
        }
    }
}

void NPCSpawnArea::MarkSpawnedKilledByScript() {
    for (int32_t i = 0; i < planned; ++i)
        if (Npc* npc = slots[size_t(i)].npc; !IsDown(npc)) npc->killedByScript = true;
}

void NPCSpawnArea::KillSpawned(bool deferred) {
    // The deferred form only flags the characters and leaves the run state alone.
    if (deferred) {
        for (int32_t i = 0; i < planned; ++i)
            if (Npc* npc = slots[size_t(i)].npc; !IsDown(npc)) npc->pendingDeath = true;
        return;
    }
    paused = false;
    firstPending = true;
    finished = false;
    draining = false;
    for (int32_t i = 0; i < planned; ++i) {
        Npc* npc = slots[size_t(i)].npc;
        if (IsDown(npc)) continue;
        RemoveMarker(*npc);
        npc->Die(DieKind);
    }
}

// Does nothing on a running area, so calling it twice does not restart the plan.
void NPCSpawnArea::StartSpawn() {
    if (active) return;
    SetActive(true, true);
    // An area that ran its plan to the end has disabled itself in Update and would not step
    // without this.
    if (!IsEnabled()) SetEnabled(true);
}

void NPCSpawnArea::StopSpawn() {
    if (active) SetActive(false, false);
}

void NPCSpawnArea::PauseSpawn() {
    if (active) paused = true;
}

void NPCSpawnArea::ResumeSpawn() {
    // A finished area is not started again, while one that is neither running nor finished starts
    // from the beginning.
    if (active || finished)
        paused = false;
    else
        SetActive(true, true);
    if (!IsEnabled()) SetEnabled(true);
}

int32_t NPCSpawnArea::MarkerIconOf(const char* kindName) {
    const char* name = kindName ? kindName : "";
    if (strcasecmp(name, "position") == 0) return MarkerPosition;
    if (strcasecmp(name, "interact") == 0) return MarkerInteract;
    return MarkerDefault;
}

void NPCSpawnArea::SetMarkerKind(bool on, const char* kindName) {
    markerKind = on ? MarkerIconOf(kindName) : NoMarker;
}

void NPCSpawnArea::Kill(bool deferred) {
    // The flag passes over characters that are already down, so it has to be set before any of
    // them die.
    MarkSpawnedKilledByScript();
    KillSpawned(deferred);
}

// Does one of three things, in this order: advance a running plan, wait for a drain to end, or
// test for the player's touch.
void NPCSpawnArea::Update(uint32_t) {
    const int32_t dt = LogicStepMs();
    if (active) {
        // Step reports the end one update after it reached StateDone. Disabling the area also
        // stops the touch test, so touching it does not start it again until something enables it.
        if (Step(dt)) {
            finished = true;
            SetActive(false, false);
            SetEnabled(false);
        }
        return;
    }
    if (draining) {
        if (planned > 0 && AnyAlive()) return;
        // Cleared before the event is fired, so that one drain reports its end once.
        draining = false;
        finished = true;
        ReleaseAll(false);
        Fire(OnEmptiedEvent);
        return;
    }
    if (!onTouch || !box) return;
    Player* player = Trigger::WorldPlayer();
    if (!player) return;
    Actor* body = player;
    // For a mounted player, what is ridden has to touch the box, not the rider.
    if (auto* ridden = dynamic_cast<Actor*>(player->ridden)) body = ridden;
    CollisionBody* shape = body->capsuleBody.get();
    if (shape && shape->OverlapWith(*box, nullptr, Trigger::EveryGroupMask)) SetActive(true, true);
}

// Handles one state per call; a state set here takes effect at the next logic step. OnEmptied is
// fired on entering StateDone, not when true is returned.
bool NPCSpawnArea::Step(int32_t dt) {
    switch (state) {
    case StateStart:
        // Chooses the next state as well: StateRefill when a minimum is set, else StateSpawning.
        PrepareBatches(0);
        Fire(OnActivateEvent);
        return false;
    case StateSpawning:
        if (SpawnStep(dt)) {
            Fire(OnBatchEvent);
            state = StateWaiting;
        }
        return false;
    case StateWaiting:
        if (!AnyAlive()) {
            ReleaseAll(false);
            state = StateBetweenBatches;
        }
        return false;
    case StateRefill: {
        const int32_t alive = CountAlive();
        if (alive >= minNpcs) return false;
        if (planned > spawned) {
            ReleaseAll(false);
            SpawnStep(dt);
        } else if (alive == 0) {
            // Everything planned is out, so the area waits for the last character to fall, not
            // just for the count to drop below the minimum.
            ReleaseAll(false);
            state = StateBetweenBatches;
        }
        return false;
    }
    case StateBetweenBatches: {
        // The timer was zeroed by the last spawn and stood still while the batch was fought. With
        // a step of 40 and a delay of 100 it reads 40, 80, 120, so the next batch is prepared on
        // the third step.
        timer += dt;
        const int32_t batchCount =
            iterationIndex < 0 ? 0 : int32_t(iterations[size_t(iterationIndex)].batches.size());
        // In refill mode QueueBatch has left batchIndex at the final batch, so this holds there
        // too.
        const bool last = iterationIndex < 0 || batchIndex + 1 >= batchCount;
        // A loop batch that the iteration does not have ends the plan as no loop would.
        const bool loops = loopSpawn && initialLoopBatch >= 0 && initialLoopBatch < batchCount;
        if (timer > delayBatch) {
            ++batchIndex;
            if (!last) {
                PrepareBatches(batchIndex);
            } else if (loops) {
                PrepareBatches(initialLoopBatch);
            } else {
                state = StateDone;
                Fire(OnEmptiedEvent);
            }
        } else if (last && !loops) {
            // The last batch ends without waiting for the batch delay.
            ++batchIndex;
            state = StateDone;
            Fire(OnEmptiedEvent);
        }
        return false;
    }
    default:
        return true;
    }
}

// Clears the slots without releasing anyone, so tracked characters must have been released before.
// All links become free again for the new batch.
void NPCSpawnArea::PrepareBatches(int32_t first) {
    timer = planned = spawned = 0;
    takenLinks = 0;
    takenCount = 0;
    std::fill(slots.begin(), slots.end(), Slot{});
    if (iterationIndex < 0) return;
    const int32_t batchCount = int32_t(iterations[size_t(iterationIndex)].batches.size());
    // Without a minimum one batch is queued at a time; with one, every batch from first onwards is
    // queued together and drawn on as characters fall.
    if (minNpcs <= 0) {
        state = StateSpawning;
        QueueBatch(first);
        return;
    }
    state = StateRefill;
    for (int32_t b = first; b < batchCount; ++b) QueueBatch(b);
}

void NPCSpawnArea::QueueBatch(int32_t b) {
    const Iteration& iteration = iterations[size_t(iterationIndex)];
    if (b < 0 || b >= int32_t(iteration.batches.size())) return;
    batchIndex = b;
    const int32_t start = planned;
    const std::vector<Row>& rows = iteration.batches[size_t(b)].rows;
    for (int32_t r = 0; r < int32_t(rows.size()); ++r) {
        if (!rows[size_t(r)].npcDef) continue;
        for (int32_t n = 0; n < rows[size_t(r)].numNpcs && planned < int32_t(slots.size()); ++n)
            slots[size_t(planned++)] = Slot{b, r, nullptr};
    }
    // A single entry has no other index to swap with, so the drawing loop below could not end.
    if (!randomBatch || planned - start < 2) return;
    // Only this batch's slots are shuffled: with start 4 and planned 7, slots 4 to 6 change places
    // and earlier batches keep their order.
    for (int32_t k = start; k < planned; ++k) {
        int32_t j = k;
        while (j == k) j = RandomInt(start, planned);
        std::swap(slots[size_t(k)], slots[size_t(j)]);
    }
}

// Tests the box's bounding sphere against planes that face outwards: with a radius of 5, a centre
// 6 beyond one plane is out of view, and one 4 beyond it is not. Without a camera the area counts
// as in view, which holds back spawning when outFrustum is set.
bool NPCSpawnArea::IsOutOfView() const {
    const RenderScene* scene = RenderScene::GetCurrent();
    const CameraNode* camera = scene ? scene->GetCamera() : nullptr;
    if (!camera || !box) return false;
    const Vec3& c = box->position;
    for (const Plane& plane : camera->frustumPlanes)
        if (plane.nx * c.x + plane.ny * c.y + plane.nz * c.z + plane.d > box->radius) return true;
    return false;
}

// Spawns at most one character per call. The timer stands still while the area is paused or held
// back by the view test, so that time does not count towards the delay.
bool NPCSpawnArea::SpawnStep(int32_t dt) {
    if (planned <= 0 || paused) return spawned >= planned;
    if (outFrustum && !IsOutOfView()) return spawned >= planned;
    timer += dt;
    // The comparison is strict, so a delay of 0 still gives one character per logic step. The
    // skipped delay applies to the first spawn after a start only, as firstPending is cleared
    // below.
    if (!(timer > delayInstance || (skipFirstDelay && firstPending))) return spawned >= planned;
    if (spawned >= planned) return true;
    firstPending = false;
    Slot& slot = slots[size_t(spawned)];
    if (slot.row < 0) return false;
    // A null result still uses up the slot, so a row that cannot spawn does not stall the batch.
    slot.npc = SpawnRow(slot);
    timer = 0;
    ++spawned;
    return spawned >= planned;
}

Npc* NPCSpawnArea::SpawnRow(const Slot& slot) {
    if (iterationIndex < 0 || slot.batch < 0 || slot.row < 0) return nullptr;
    const Iteration& iteration = iterations[size_t(iterationIndex)];
    if (slot.batch >= int32_t(iteration.batches.size())) return nullptr;
    const std::vector<Row>& rows = iteration.batches[size_t(slot.batch)].rows;
    if (slot.row >= int32_t(rows.size())) return nullptr;
    const Row& row = rows[size_t(slot.row)];
    World* world = World::GetInstance();
    if (!row.npcDef || !world) return nullptr;

    // A random point of the box's floor, kept the character's width inside its sides.
    const Vec3& scale = GetScale();
    const Vec3 e{size.x * scale.x, size.y * scale.y, size.z * scale.z};
    const Vec3& volume = row.npcDef->collisionVolumeScale;
    const float m = std::max({volume.x, volume.y, volume.z});
    // For a side of 10 and a character width of 2 the offset lies between -4 and 4. A box narrower
    // than the character gives 0, its middle.
    const float hx = (e.x - m) / 2.0f, hy = (e.y - m) / 2.0f;
    const Vec3 offset{hx > 0.0f ? RandomFloat(-hx, hx) : 0.0f,
                      hy > 0.0f ? RandomFloat(-hy, hy) : 0.0f, 0.0f};
    Vec3 turned;
    const Quat* rotation = GetRotation();
    QuaternionRotateVector(turned, rotation ? *rotation : IdentityRotation, offset);
    const Vec3 p = PositionOf(*this);
    // Only the offset across the floor is turned with the area; the half height is added along the
    // world's z axis.
    const Vec3 point{p.x + turned.x, p.y + turned.y, p.z + turned.z + e.z / 2.0f};

    auto* npc = new Npc();
    npc->SpawnAt(row.npcDef, point);
    if (!npc->HasFriendFireWithPlayer())
        if (Entity* player = world->GetPlayer()) npc->SetAiTarget(player);
    if (markerKind >= 0) ScriptGameplay::Get().SetMarker(npc, true, markerKind);
    if (row.vehicleDef) {
        auto* vehicle = new Vehicle();
        vehicle->SpawnAt(row.vehicleDef, point);
        npc->Mount(vehicle);
        // The vehicle stays in play until it is hidden or wrecked.
        world->QueueDestroy(vehicle);
    }
    // Comes after mounting, because on a route the vehicle is turned instead of its rider.
    SendOnRoute(*npc);
    return npc;
}

void NPCSpawnArea::SendOnRoute(Npc& npc) {
    const int32_t eligible = int32_t(std::min(links.size(), MaxLinks));
    const int32_t free = eligible - takenCount;
    if (free <= 0) return;
    // Draws among the free links only. With four links, link 1 taken and k = 2, the loop counts
    // past 0, skips 1, counts past 2 and chooses 3. Characters beyond the number of free links get
    // no route.
    int32_t k = RandomNext() % free;
    int32_t chosen = -1;
    for (int32_t i = 0; i < eligible; ++i) {
        if (takenLinks & (1u << i)) continue;
        if (k-- == 0) {
            chosen = i;
            break;
        }
    }
    if (chosen < 0) return;
    takenLinks |= 1u << chosen;
    ++takenCount;
    // A link that names no waypoint stays taken and gives no route.
    auto* waypoint = dynamic_cast<AIWaypoint*>(FindLevelObject(links[size_t(chosen)]));
    if (!waypoint) return;
    // Tells the waypoint which area holds it; the destructor clears this again.
    waypoint->occupant = this;
    npc.ai.StartRoute(waypoint);

    // Face the route's first waypoint across the ground.
    const Vec3 from = PositionOf(npc);
    const Vec3 to = PositionOf(*waypoint);
    // The height difference is dropped so that a higher or lower waypoint does not tilt the
    // character. Directly above or below it no direction is left, and the facing stays as it was.
    const Vec3 f{to.x - from.x, to.y - from.y, 0.0f};
    if (f.x == 0.0f && f.y == 0.0f) return;
    Quat facing;
    QuaternionLookRotation(facing, f, npc.upDir);
    if (auto* vehicle = dynamic_cast<Vehicle*>(npc.ridden)) {
        vehicle->SetRotation(facing);
        return;
    }
    const Quat* current = npc.GetRotation();
    if (current && current->x == facing.x && current->y == facing.y && current->z == facing.z &&
        current->w == facing.w)
        return;
    npc.SetTransform(from, facing, npc.GetScale());
}

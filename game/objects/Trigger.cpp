/*
 * Tests the player's position against an oriented box on each update and fires script events when
 * the result changes. LoadProperties builds the box and the hooks, and Update does nothing until
 * the box exists. The inside flag carries the last result between updates, so events mark a change
 * and not mere presence. Triggers in trip mode also join the static TripList, where TripToLevel
 * finds the exit by level name and FireArrival the entrance by arrival id; PendingArrivalId links
 * the two across the level change.
 */
#include "game/objects/Trigger.h"

#include "engine/core/Log.h"
#include "game/characters/Player.h"
#include "game/script/EntityScriptHooks.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionTests.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace {

bool InCinematic() {
    return Trigger::gameHooks.isCinematicActive && Trigger::gameHooks.isCinematicActive();
}

void RequestSave() {
    if (Trigger::gameHooks.requestSave) Trigger::gameHooks.requestSave();
}

} // namespace

Trigger::Trigger(const LevelTypeDesc* typeRecord) : WorldObject(typeRecord) {}

Trigger::~Trigger() {
    // The list holds plain pointers, so a trigger left in it would dangle. For a trigger that
    // never joined, this does nothing.
    std::erase(TripList, this);
    if (hooks) hooks->Clear();
}

const PooledString* Trigger::GetTypeName() const {
    static const PooledString name("trigger");
    return &name;
}

void Trigger::LoadProperties() {
    static const PooledString shapeKey("TriggerShape");
    static const PooledString sizeKey("Size");
    static const PooledString crossingSizeKey("Size2");
    static const PooledString tripKey("EnableTripMode");
    static const PooledString levelKey("LevelToLoad");
    static const PooledString arrivalKey("tripTrigger");
    static const PooledString messageKey("Message");

    WorldObject::LoadProperties();
    GetIntProperty(shapeKey, shape);
    // Each shape has its own size key. Another shape returns before the box is made, and the
    // missing box is what keeps Update from testing it.
    if (shape == ShapeVolume)
        GetVec3Property(sizeKey, size);
    else if (shape == ShapeCrossing)
        GetVec3Property(crossingSizeKey, size);
    else
        return;
    bool tripMode = false;
    GetBoolProperty(tripKey, tripMode);
    arrivalId = NoArrivalId;
    if (tripMode) {
        TripList.push_back(this);
        GetStringProperty(levelKey, levelToLoad);
        GetIntProperty(arrivalKey, arrivalId);
        GetIntProperty(messageKey, messageTextId);
    }
    const Vec3* position = GetPosition();
    const Quat* rotation = GetRotation();
    const Vec3& scale = GetScale();
    // The size is scaled per axis: a size of (2, 2, 1) with a scale of (3, 1, 1) makes a box of
    // (6, 2, 1).
    box = std::make_unique<CollisionBody>(
        CollisionBody::KindBox, BoxGroup, position ? *position : ZeroVector,
        rotation ? *rotation : IdentityRotation,
        Vec3{size.x * scale.x, size.y * scale.y, size.z * scale.z});
    ReadStateProperties();
    World* world = World::GetInstance();
    hooks = std::make_unique<EntityScriptHooks>(world ? world->GetLuaHost() : nullptr);
    hooks->Bind(this);
    SetUpdating(true);
}

void Trigger::SetEnabled(bool enable) {
    WorldObject::SetEnabled(enable);
    // No exit event is sent here. A player still in the volume counts as newly entered at the next
    // test, so the enter event fires again.
    inside = false;
}

void Trigger::Update(uint32_t) {
    const Player* player = WorldPlayer();
    // During a cinematic the flag keeps its value, so a player moved out of a volume meanwhile
    // causes the exit event at the first test afterwards.
    if (!player || !box || InCinematic()) return;
    const Vec3& p = *player->GetPosition();
    const bool in = shape == ShapeVolume ? TestVolume(p) : TestCrossing(p);
    // Stored after the test, because both tests compare the new result with the old flag.
    inside = in;
}

bool Trigger::TestVolume(const Vec3& p) {
    const bool in = PointInBox(*box, p);
    if (inside && !in) hooks->Fire(OnExitEvent);
    if (!inside && in) hooks->Fire(OnEnterEvent);
    return in;
}

bool Trigger::TestCrossing(const Vec3& p) {
    const Vec3& from = ReferencePoint;
    const Vec3 d{p.x - from.x, p.y - from.y, p.z - from.z};
    const auto length = float(std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z));
    // A player that has not moved gives no direction to divide by; the result is false and the
    // inside flag is cleared. The negated form also catches a NaN length.
    if (!(length > 0.0f)) return false;
    const Vec3 u{d.x / length, d.y / length, d.z / length};
    // Any segment that meets the box counts, one that starts inside it too (a player placed
    // inside who walks out crosses it).
    const bool met = (box->collisionFlags & EveryGroupMask) != 0 && SegmentMeetsBox(*box, from, p);
    if (!inside && met) {
        // Without a rotation, side is just u.y: movement toward -y fires the front event, and
        // movement toward +y or at right angles to that axis fires the back event.
        const Quat* rotation = GetRotation();
        const Quat& q = rotation ? *rotation : IdentityRotation;
        // The component of the direction along the box's own y axis.
        const float side = u.x * 2.0f * (q.x * q.y + q.w * q.z) +
                           u.y * (1.0f - 2.0f * (q.x * q.x + q.z * q.z)) +
                           u.z * 2.0f * (q.y * q.z - q.w * q.x);
        hooks->Fire(side < 0.0f ? OnEnterFrontEvent : OnEnterBackEvent);
    }
    return met;
}

void Trigger::LoadTargetLevel() {
    const char* name = levelToLoad.c_str();
    // An empty name goes on to the level-change state, which answers it.
    if (*name != '\0' && gameHooks.acceptsLevelName && !gameHooks.acceptsLevelName(name)) {
        LogErrorPrintf("Trigger: trip to level \"%s\" refused\n", name);
        return;
    }
    // Stored before the hooks run, since FireArrival needs it after the level change. A trigger
    // without an arrival id stores NoArrivalId, which makes FireArrival return at once.
    PendingArrivalId = arrivalId;
    RequestSave();
    if (gameHooks.changeLevel) gameHooks.changeLevel(name);
}

void Trigger::TripToLevel(const char* name) {
    for (Trigger* trigger : TripList) {
        // A null name is compared as an empty one, so it matches a trip trigger that has no level
        // name.
        if (!trigger->levelToLoad.EqualsNoCase(name ? name : "")) continue;
        trigger->LoadTargetLevel();
        return;
    }
}

void Trigger::FireArrival() {
    if (PendingArrivalId == NoArrivalId) return;
    for (Trigger* trigger : TripList) {
        if (trigger->arrivalId != PendingArrivalId) continue;
        if (trigger->hooks) trigger->hooks->Fire(OnStartEvent);
        // Forgotten after the event and before the save request, so a later call does not fire the
        // same arrival again. This happens even when the trigger has no hooks.
        PendingArrivalId = NoArrivalId;
        RequestSave();
        return;
    }
}

Player* Trigger::WorldPlayer() {
    const World* world = World::GetInstance();
    // The cast also gives null when the world's player is an object of another type.
    return world ? dynamic_cast<Player*>(world->GetPlayer()) : nullptr;
}

void Trigger::MarkReferencePoint(const Player& player) {
    // The position is dereferenced unchecked, so the player must have one.
    ReferencePoint = *player.GetPosition();
}

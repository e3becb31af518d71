/*
 * Ties a placed object to the World's update and draw lists, to day and night, and to the sounds
 * that follow it. SetUpdating and SetDrawing store a wish, which SetEnabled and the destructor
 * consult later; JoinUpdateList and JoinDrawList change the list alone. List changes go through
 * the current World and are dropped when there is none. Update passes the object's position to the
 * environment for each attached sound. The material slot functions at the end use no object state.
 */
#include "world/WorldObject.h"

#include "engine/core/System.h"
#include "world/World.h"
#include "world/WorldObjectEnvironment.h"

WorldObject::WorldObject(const LevelTypeDesc* typeRecord) : Entity(typeRecord) {}

WorldObject::~WorldObject() {
    World* world = World::GetInstance();
    if (world == nullptr) return;
    // The lists hold plain pointers, so the object must leave them before its memory goes.
    if (inUpdateList) world->SetInUpdateList(this, false);
    if (inDrawList) world->SetInDrawList(this, false);
}

void WorldObject::LoadProperties() {
    Entity::LoadProperties();
}

void WorldObject::Update(uint32_t elapsedMs) {
    Entity::Update(elapsedMs);
    if (attachedSounds.empty()) return;
    WorldObjectEnvironment* environment = WorldObjectEnvironment::Get();
    const Vec3& position = transform ? transform->position : ZeroVector;
    size_t i = 0;
    while (i < attachedSounds.size()) {
        // Erasing moves the next sound into slot i, so i advances only past a sound that is kept.
        // Without an environment, all attached sounds are dropped.
        if (environment && environment->FollowSound(attachedSounds[i].soundId, position))
            ++i;
        else
            attachedSounds.erase(attachedSounds.begin() + std::ptrdiff_t(i));
    }
}

void WorldObject::SetEnabled(bool enable) {
    if (enable == IsEnabled()) return;
    if (enable && IsAvailable())
        flags |= FlagEnabled;
    else
        flags &= ~FlagEnabled;
    World* world = World::GetInstance();
    if (world == nullptr) return;
    // The wishes themselves are not changed, so an object that was disabled returns to the lists
    // it wants when it is enabled again.
    if (inUpdateList) world->SetInUpdateList(this, enable);
    if (inDrawList) world->SetInDrawList(this, enable);
}

bool WorldObject::IsEnabled() const {
    return (flags & FlagEnabled) != 0 && IsAvailable();
}

void WorldObject::ReadStateProperties() {
    Entity::ReadStateProperties();
    if (GetPropertyCount() == 0) return;
    static const PooledString dayName("dayEnabled");
    static const PooledString nightName("nightEnabled");
    uint32_t word = 0;
    if (HasProperty(dayName) && FindProperty(dayName)->GetFirstWord(0, word))
        dayEnabled = word != 0;
    // Cleared so that the day value cannot carry over. A property that is absent or has no first
    // word leaves its switch as it was.
    word = 0;
    if (HasProperty(nightName) && FindProperty(nightName)->GetFirstWord(0, word))
        nightEnabled = word != 0;
}

// 0 is the index of "null", so a class that does not override this is not taken for a character.
int WorldObject::GetTypeIndex() const {
    return 0;
}

void WorldObject::Draw() {}

bool WorldObject::IsHidden() const {
    return (flags & FlagHidden) != 0 || !IsAvailable();
}

int WorldObject::ReservedQuery() const {
    return 0;
}

void WorldObject::OnDamage(Entity*, float, int) {}
void WorldObject::OnDamage(Entity*, Damage&, const WeaponInstance*) {}

void WorldObject::OnHit(Entity*) {}

ModelInstance* WorldObject::GetModelInstance() const {
    return nullptr;
}

void WorldObject::SetUpdating(bool on) {
    if (on == inUpdateList) return;
    inUpdateList = on;
    JoinUpdateList(on);
}

void WorldObject::SetDrawing(bool on) {
    if (on == inDrawList) return;
    // Stored before joining, so the wish is kept even when no World is current.
    inDrawList = on;
    JoinDrawList(on);
}

void WorldObject::JoinUpdateList(bool on) {
    if (World* world = World::GetInstance()) world->SetInUpdateList(this, on);
}

void WorldObject::JoinDrawList(bool on) {
    if (World* world = World::GetInstance()) world->SetInDrawList(this, on);
}

void WorldObject::AttachTimedSound(int32_t soundId, uint32_t durationMs) {
    uint32_t duration = durationMs == 0 ? UntilSoundEndsMs : durationMs;
    attachedSounds.push_back({soundId, uint32_t(System::GetTimeMs()) + duration});
}

bool WorldObject::IsActiveAtTimeOfDay() const {
    WorldObjectEnvironment* environment = WorldObjectEnvironment::Get();
    // Without an environment it counts as day, so dayEnabled decides.
    bool day = environment == nullptr || environment->IsDaytime();
    return day ? dayEnabled : nightEnabled;
}

const std::array<PooledString, WorldObject::MapSlotCount>& WorldObject::MapSlotNames() {
    static const std::array<PooledString, MapSlotCount> names = {
        "<Ambient>",    "<Diffuse>",    "<SpecularCol>", "<SpecularLvl>",
        "<Glossiness>", "<SelfIllum>",  "<Opacity>",     "<FilterCol>",
        "<Bump>",       "<Reflection>", "<Refraction>",  "<Displacement>"};
    return names;
}

// The position in the name table is not the kind: "<Bump>" stands at 8 but has kind 2, and
// "<Diffuse>" at 1 has kind 0. Both tables must be changed together.
int WorldObject::MapKindOf(const PooledString& slotName, int position) {
    // The map kind of each name of MapSlotNames, in the same order.
    static constexpr std::array<int, MapSlotCount> Kinds = {1, 0, 3, 4, 5, 6, 7, 8, 2, 9, 10, 11};
    const auto& names = MapSlotNames();
    for (size_t i = 0; i < MapSlotCount; ++i)
        if (names[i] == slotName) return Kinds[i];
    return position;
}

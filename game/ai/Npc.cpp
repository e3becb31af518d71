#include "game/ai/Npc.h"

#include "game/characters/NPCDef.h"
#include "world/World.h"

void Npc::SpawnAt(const NPCDef* definition, const Vec3& point) {
    static const PooledString baseName("SPAWNEDNPC_ID");
    PlaceSpawned(baseName, definition, point);
    ResetAi();
    if (World* world = World::GetInstance()) world->AddNpc(this);
}

void Npc::Despawn() {
    SetUpdating(false);
    SetDrawing(false);
}

void Npc::Update(uint32_t elapsedMs) {
    UpdateWeapons(int32_t(elapsedMs));
    Actor::Update(elapsedMs);
}

bool Npc::CanBeImpaled() const {
    const auto* own = dynamic_cast<const NPCDef*>(definition);
    return own && own->enableImpaler;
}

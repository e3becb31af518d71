#include "game/ai/Npc.h"

#include "game/characters/NPCDef.h"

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

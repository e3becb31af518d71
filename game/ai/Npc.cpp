#include "game/ai/Npc.h"

void Npc::Despawn() {
    SetUpdating(false);
    SetDrawing(false);
}

void Npc::Update(uint32_t elapsedMs) {
    UpdateWeapons(int32_t(elapsedMs));
    Actor::Update(elapsedMs);
}

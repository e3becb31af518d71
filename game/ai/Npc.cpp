#include "game/ai/Npc.h"

void Npc::Despawn() {
    SetUpdating(false);
    SetDrawing(false);
}

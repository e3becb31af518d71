#include "world/Deco.h"

Deco::~Deco() {
    SetUpdating(false);
    SetDrawing(false);
}

void Deco::FinishInit() {
    WorldObject::FinishInit();
    SetUpdating(true);
    SetDrawing(true);
}

const PooledString* Deco::GetTypeName() const {
    static const PooledString name("deco");
    return &name;
}

#include "game/combat/Projectile.h"

#include "game/combat/projectileDef.h"

float Projectile::GetRange() const {
    return definition ? definition->travelDistance : 0.0f;
}

void Projectile::StickTo(Entity* object, SceneNode* node) {
    stuckTo = object;
    stuckNode = node;
}

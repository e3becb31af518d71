/*
 * Gives a character a new scale by rewriting its whole transform, with position and rotation
 * passed back unchanged.
 */
#include "game/characters/CharacterScale.h"

#include "world/Entity.h"

#include <cmath>

void ApplyCharacterScale(Entity& character, const Vec3& scale) {
    const Vec3& own = character.GetScale();
    // Against an own scale of 1, 1.00004 changes nothing, while 1.0001 in one component replaces
    // all three.
    if (std::fabs(scale.x - own.x) <= CharacterScaleTolerance &&
        std::fabs(scale.y - own.y) <= CharacterScaleTolerance &&
        std::fabs(scale.z - own.z) <= CharacterScaleTolerance)
        return;
    // An attached character keeps its offset from the parent; SetTransform writes that form.
    const EntityParentLink* link = character.GetParentLink();
    const Vec3 position = link ? link->localOffset : *character.GetPosition();
    const Quat rotation = link ? link->localRotation : *character.GetRotation();
    character.SetTransform(position, rotation, scale);
    character.SyncSceneNode(0);
}

#pragma once
// The scale a character takes from its definition or template: only a scale that differs by
// more than the tolerance in some component replaces the character's.
#include "engine/core/Vec3.h"

class Entity;

// The tolerance below which a scale component counts as the character's own.
constexpr float CharacterScaleTolerance = 5e-5f;

// Gives the character the scale (a transform at the origin first when it has none) and syncs
// its scene node; nothing when every component is within the tolerance.
void ApplyCharacterScale(Entity& character, const Vec3& scale);

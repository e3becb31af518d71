#pragma once
// A projectile in flight, as far as a hit and a character it carries need it: the definition
// it was launched from, where it is, how far it has come and what it sticks in. Its flight
// comes with the projectile pool.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

class Entity;
class SceneNode;
class projectileDef;

class Projectile {
public:
    // How far the definition lets it travel; 0 without a definition.
    float GetRange() const;
    // Sticks into the model of object at node (null: at the model's root), keeping its world
    // rotation.
    void StickTo(Entity* object, SceneNode* node);
    bool IsStuckTo(const Entity* object) const { return object && stuckTo == object; }

    const projectileDef* definition = nullptr;
    Vec3 position;
    Quat rotation;
    // The distance flown since launch.
    float travelled = 0.0f;
    Entity* stuckTo = nullptr;
    SceneNode* stuckNode = nullptr;
};

#pragma once
// An entry of the campsite and lost-room registries: an id entity of the level and the level
// its "Level" names.
#include <cstdint>

class Entity;

struct RegistryEntry {
    Entity* entity;
    int32_t level;
    bool unlocked;
};

// The "Level" of the entity; 0 when it has none.
int32_t ReadRegistryLevel(const Entity& entity);

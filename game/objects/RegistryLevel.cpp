/*
 * Reads one integer property of an entity, with 0 as the starting value.
 */
#include "game/objects/RegistryLevel.h"

#include "engine/core/PooledString.h"
#include "world/Entity.h"

int32_t ReadRegistryLevel(const Entity& entity) {
    static const PooledString levelName("Level");
    int32_t level = 0;
    entity.GetIntProperty(levelName, level);
    return level;
}

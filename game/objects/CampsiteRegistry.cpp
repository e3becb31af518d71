#include "game/objects/CampsiteRegistry.h"

#include "game/objects/RegistryLevel.h"

void CampsiteRegistry::Refresh(int32_t levelIndex) {
    current = nullptr;
    for (Entry& entry : entries) {
        entry.level = ReadRegistryLevel(*entry.entity);
        entry.unlocked = entry.level == levelIndex;
    }
}

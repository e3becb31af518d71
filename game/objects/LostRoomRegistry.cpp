#include "game/objects/LostRoomRegistry.h"

#include "game/objects/RegistryLevel.h"

void LostRoomRegistry::Refresh() {
    current = nullptr;
    for (Entry& entry : entries) entry.level = ReadRegistryLevel(*entry.entity);
}

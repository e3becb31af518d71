#pragma once
// The level's lost-room doors and their ids: the factory hands it every door and every
// "LostRoomId" entity; after the first loading pass Refresh reads each id entity's level. Doors
// start locked after every load. One registry per level load is current.
#include "engine/core/InstanceHolder.h"
#include "game/objects/RegistryLevel.h"

#include <cstdint>
#include <vector>

class LostRoomRegistry : public InstanceHolder<LostRoomRegistry> {
public:
    using Entry = RegistryEntry;

    void AddDoor(Entity* door) { doors.push_back(door); }
    void Add(Entity* roomId) { entries.push_back({roomId, 0, false}); }
    // Forgets the current door and reads each entry's "Level"; the unlocked flags stay.
    void Refresh();

    const std::vector<Entity*>& GetDoors() const { return doors; }
    const std::vector<Entry>& GetEntries() const { return entries; }
    Entity* current = nullptr;

private:
    std::vector<Entity*> doors;
    std::vector<Entry> entries;
};

#pragma once
// The level's campsites and their global ids: the factory hands it every campsite and every
// "CampGlobalId" entity; after the first loading pass Refresh reads each id entity's level and
// unlocks the entries of the loaded level. One registry per level load is current.
#include "engine/core/InstanceHolder.h"
#include "game/objects/RegistryLevel.h"

#include <cstdint>
#include <vector>

class CampsiteRegistry : public InstanceHolder<CampsiteRegistry> {
public:
    using Entry = RegistryEntry;

    void AddCampsite(Entity* campsite) { campsites.push_back(campsite); }
    void Add(Entity* globalId) { entries.push_back({globalId, 0, false}); }
    // Forgets the current campsite; each entry's "Level", unlocked when it is levelIndex.
    void Refresh(int32_t levelIndex);

    const std::vector<Entity*>& GetCampsites() const { return campsites; }
    const std::vector<Entry>& GetEntries() const { return entries; }
    Entity* current = nullptr;

private:
    std::vector<Entity*> campsites;
    std::vector<Entry> entries;
};

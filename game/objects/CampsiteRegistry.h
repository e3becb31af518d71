#pragma once
// The level's campsites and their global ids: the factory hands it every campsite and every
// "CampGlobalId" entity; after the first loading pass Refresh reads each id entity's name and
// level and unlocks the entries of the loaded level. Unlocking the last locked entry reports
// the all-campsites achievement. One registry per level load is current; nothing is saved.
#include "engine/core/InstanceHolder.h"

#include <cstdint>
#include <vector>

class Campsite;
class Entity;

class CampsiteRegistry : public InstanceHolder<CampsiteRegistry> {
public:
    static constexpr int32_t AllCampsitesAchievement = 31;

    struct Entry {
        Entity* entity;
        int32_t level;
        // The text index of the id entity's "Name".
        int32_t globalId;
        bool unlocked;
    };

    void AddCampsite(Entity* campsite) { campsites.push_back(campsite); }
    void Add(Entity* globalIdEntity) { entries.push_back({globalIdEntity, 0, 0, false}); }
    // Forgets the current campsite; each entry's global id and "Level", unlocked when it is
    // levelIndex.
    void Refresh(int32_t levelIndex);
    // The first campsite of the level with that global id, or null.
    Campsite* FindByGlobalId(int32_t globalId) const;
    // The campsite becomes current and its entry unlocked.
    void MarkVisited(Campsite* campsite);
    // The first entry with the global id is unlocked or locked; then, when every entry is
    // unlocked, the achievement is reported (it unlocks once).
    void SetLocked(int32_t globalId, bool locked);

    const std::vector<Entity*>& GetCampsites() const { return campsites; }
    const std::vector<Entry>& GetEntries() const { return entries; }
    Campsite* current = nullptr;

private:
    std::vector<Entity*> campsites;
    std::vector<Entry> entries;
};

// The text index of the entity's "Name" (of the empty name when it has none); 0 without a
// text table.
int32_t CampsiteGlobalIdOf(const Entity* entity);

/*
 * Keeps which campsites are unlocked and which one is current, matching a campsite to its entry by
 * the text index of the linked id entity's name. Refresh has to run before MarkVisited or
 * SetLocked can match by name, since an entry is added with global id 0.
 */
#include "game/objects/CampsiteRegistry.h"

#include "engine/core/PooledString.h"
#include "engine/core/TextTable.h"
#include "game/objects/Campsite.h"
#include "game/objects/RegistryLevel.h"
#include "game/quests/AchievementManager.h"
#include "world/Entity.h"

#include <algorithm>

int32_t CampsiteGlobalIdOf(const Entity* entity) {
    static const PooledString nameKey("Name");
    PooledString name;
    if (entity) entity->GetStringProperty(nameKey, name);
    const TextTable* texts = TextTable::GetInstance();
    return texts ? texts->GetIndexByName(name) : 0;
}

void CampsiteRegistry::Refresh(int32_t levelIndex) {
    current = nullptr;
    for (Entry& entry : entries) {
        entry.globalId = CampsiteGlobalIdOf(entry.entity);
        entry.level = ReadRegistryLevel(*entry.entity);
        // With levelIndex 3, an entry of level 3 is unlocked and one of level 2 is locked. The
        // flag is written directly, so a refresh does not report the achievement.
        entry.unlocked = entry.level == levelIndex;
    }
}

Campsite* CampsiteRegistry::FindByGlobalId(int32_t globalId) const {
    for (Entity* entity : campsites) {
        auto* campsite = dynamic_cast<Campsite*>(entity);
        if (campsite && campsite->GetGlobalId() == globalId) return campsite;
    }
    return nullptr;
}

void CampsiteRegistry::MarkVisited(Campsite* campsite) {
    // Null just clears the current campsite and leaves the entries as they are.
    current = campsite;
    if (campsite) SetLocked(campsite->GetGlobalId(), false);
}

void CampsiteRegistry::SetLocked(int32_t globalId, bool locked) {
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [globalId](const Entry& e) { return e.globalId == globalId; });
    if (entry != entries.end()) entry->unlocked = !locked;
    const bool all =
        std::all_of(entries.begin(), entries.end(), [](const Entry& e) { return e.unlocked; });
    if (!all) return;
    if (AchievementManager* achievements = AchievementManager::GetInstance())
        achievements->Unlock(AllCampsitesAchievement);
}

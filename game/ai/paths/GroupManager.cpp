#include "game/ai/paths/GroupManager.h"

#include "game/characters/Actor.h"
#include "world/World.h"

#include <algorithm>

void GroupManager::AddMember(int32_t group, Entity* character) {
    if (group < 0 || !character) return;
    if (size_t(group) >= groups.size()) groups.resize(size_t(group) + 1);
    groups[size_t(group)].push_back(character);
}

bool GroupManager::IsMember(const Entity* character) const {
    return std::any_of(groups.begin(), groups.end(), [character](const auto& members) {
        return std::find(members.begin(), members.end(), character) != members.end();
    });
}

void GroupManager::RemoveMember(Actor& character) {
    Forget(&character);
    if (!character.IsRiding()) return;
    const Entity* mount = character.ridden;
    if (!IsCharacter(mount) || IsMember(mount)) character.OnDismounted();
}

void GroupManager::Forget(const Entity* object) {
    for (std::vector<Entity*>& members : groups) std::erase(members, object);
}

#pragma once
// The convoy groups of a level; the world creates it empty and owns it. The groups' driving
// comes with the convoy code.
#include <cstdint>
#include <vector>

class Actor;
class Entity;

class GroupManager {
public:
    // Per logic step while the level is playable.
    void Update() { ++updateCount; }
    // At the end of loading: the walk over the groups starts again at the first.
    void ResetCount() { cursor = 0; }
    int32_t GetCursor() const { return cursor; }
    uint32_t GetUpdateCount() const { return updateCount; }

    // Puts the character in group `group`, making the group when it is new.
    void AddMember(int32_t group, Entity* character);
    bool IsMember(const Entity* character) const;
    // Takes the character out of its group. A rider whose mount is not a free character (a
    // character no group holds) gets off it.
    void RemoveMember(Actor& character);
    // A departing object leaves every group without dismounting anyone.
    void Forget(const Entity* object);

private:
    std::vector<std::vector<Entity*>> groups;
    int32_t cursor = 0;
    uint32_t updateCount = 0;
};

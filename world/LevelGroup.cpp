/*
 * Reads a group's member ids, then turns them into entity pointers in the same order.
 */
#include "world/LevelGroup.h"

#include "engine/core/DataReader.h"
#include "world/Entity.h"

bool LevelGroup::Read(DataReader& in) {
    const PooledString* groupName = nullptr;
    uint32_t count = 0;
    if (!in.I32(id) || !in.String(groupName) || !in.U32(count) ||
        !in.CanHold(count, 4, "group members"))
        return false;
    if (!groupName->IsEmpty()) name = *groupName;
    memberIds.resize(count);
    for (int32_t& member : memberIds) {
        if (!in.I32(member)) return false;
    }
    return true;
}

void LevelGroup::ResolveMembers(EntityTable<Entity>& entities) {
    members.reserve(members.size() + memberIds.size());
    // An id of 0 gives a null member too. A second call adds nothing, since the ids are gone by
    // then.
    for (int32_t member : memberIds) members.push_back(entities.FindById(uint32_t(member)));
    memberIds.clear();
    memberIds.shrink_to_fit();
}

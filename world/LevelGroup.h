#pragma once
// A named set of level entities, read as entity ids and resolved to the entities once every
// object of the level exists. Scripts address all members at once.
#include "engine/core/PooledString.h"
#include "world/EntityTable.h"

#include <cstdint>
#include <vector>

class Entity;
class DataReader;

class LevelGroup {
public:
    // The group record: id (it does not raise the object id counter), name index, member
    // count, member ids. False (logged) when it is cut short or names no string.
    bool Read(DataReader& in);
    // Looks every member id up in entities, keeping null where none matches, and drops the ids.
    void ResolveMembers(EntityTable<Entity>& entities);
    void FinishInit() {}

    const PooledString* GetName() const { return &name; }
    int32_t GetId() const { return id; }

    PooledString name; // empty when the file names the empty string
    int32_t id = 0;
    std::vector<int32_t> memberIds;
    std::vector<Entity*> members;
};

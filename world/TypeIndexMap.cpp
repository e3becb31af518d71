/*
 * Numbers type names in one shared map: IndexOf and Enter add a name once, Find only looks it up.
 */
#include "world/TypeIndexMap.h"

#include "world/ObjectClassTable.h"

TypeIndexMap& TypeIndexMap::Instance() {
    static TypeIndexMap map;
    return map;
}

int32_t TypeIndexMap::IndexOf(const PooledString& name) {
    auto [it, added] = indices.try_emplace(name, 0);
    // The size already counts the new entry: after the nine built-in names, the next name gets 10.
    if (added) it->second = int32_t(indices.size());
    return it->second;
}

int32_t TypeIndexMap::Find(const PooledString& name) const {
    auto it = indices.find(name);
    return it == indices.end() ? NotFound : it->second;
}

void TypeIndexMap::Enter(const PooledString& name, int32_t index) {
    indices.try_emplace(name, index);
}

void TypeIndexMap::ResetForTest() {
    indices.clear();
    for (const ObjectClassTable::Row& row : ObjectClassTable::Instance().Rows())
        if (row.objectClass.typeIndex) *row.objectClass.typeIndex = 0;
}

/*
 * Reads the id and name that open a level record, and stores them only once both have been read.
 */
#include "world/LevelRecord.h"

#include "engine/core/DataReader.h"
#include "world/Entity.h"

bool LevelRecord::ReadHeader(DataReader& in) {
    int32_t recordId = 0;
    const PooledString* recordName = nullptr;
    if (!in.I32(recordId) || !in.String(recordName)) return false;
    id = recordId;
    name = recordName;
    Entity::RaiseIdCounter(static_cast<uint32_t>(recordId));
    return true;
}

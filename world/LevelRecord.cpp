#include "world/LevelRecord.h"

#include "world/Entity.h"
#include "world/LevelReader.h"

bool LevelRecord::ReadHeader(Stream& stream) {
    LevelReader in(stream);
    int32_t recordId = 0;
    const PooledString* recordName = nullptr;
    if (!in.I32(recordId) || !in.String(recordName)) return false;
    id = recordId;
    name = recordName;
    Entity::RaiseIdCounter(static_cast<uint32_t>(recordId));
    return true;
}

#include "scene/collision/CollisionQuery.h"

namespace {

// Stamps start at 1: a new object or triangle carries 0 and is never taken for visited.
uint32_t queryCounter = 1;

} // namespace

uint32_t CollisionQuery::defaultFlagFilter = 0x1FFF;

uint32_t CollisionQuery::NextStamp() {
    const uint32_t stamp = queryCounter++;
    if (queryCounter == 0) queryCounter = 1;
    return stamp;
}

void CollisionQuery::ResetFilters() {
    typeMask = AllTypes;
    filter = nullptr;
    filterData = 0;
    flags = 0;
    cache = nullptr;
    scratchNode = nullptr;
    flagFilter = defaultFlagFilter;
}

/*
 * Implements an indoor area's inclusive box test and its loading, which turns the fog link's id
 * into an entity pointer.
 */
#include "game/objects/InDoorArea.h"

#include "game/ai/paths/PolyLine.h"

bool AxisBox::Contains(const Vec3& point) const {
    return min.x <= point.x && point.x <= max.x && min.y <= point.y && point.y <= max.y &&
           min.z <= point.z && point.z <= max.z;
}

void InDoorArea::LoadProperties() {
    WorldObject::LoadProperties();
    ReadStateProperties();
    static const PooledString fogName("fog");
    uint32_t id = 0;
    // Null without a link; loading again replaces an object set earlier.
    fogObject = GetLinkProperty(fogName, id) ? FindLevelObject(id) : nullptr;
}

const PooledString* InDoorArea::GetTypeName() const {
    static const PooledString name("inDoorArea");
    return &name;
}

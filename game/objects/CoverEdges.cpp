/*
 * Turns the level's list of edge values into one flags byte per side. Read fills raw first and
 * ComputeFlags then packs it, so flags stay old until that second call. AnyLow and the side
 * lookups use flags alone.
 */
#include "game/objects/CoverEdges.h"

#include "engine/core/PooledString.h"
#include "world/Entity.h"
#include "world/EntityProperty.h"

namespace {

// Per corner the start value of its side comes first, then the end value of the side before;
// the four low-cover values follow.
constexpr size_t CornerValueCount = 8;
constexpr size_t LowValuesStart = 8;
constexpr float IntegerLimit = 2147483648.0f;

} // namespace

uint8_t CoverEdges::TruncateToByte(float value) {
    // Negating the range test also sends NaN to 0; 3.9 gives 3 and -1 wraps to 255.
    if (!(value > -IntegerLimit && value < IntegerLimit)) return 0;
    return uint8_t(int32_t(value));
}

void CoverEdges::Read(const Entity& entity) {
    static const PooledString edgesName("Edges");
    raw.clear();
    const EntityProperty* property = entity.FindProperty(edgesName);
    if (property == nullptr) return;
    raw.resize(property->GetCount(), 0);
    for (uint32_t i = 0; i < property->GetCount(); ++i) {
        float value = 0.0f;
        if (entity.GetFloatProperty(edgesName, value, i)) raw[i] = TruncateToByte(value);
    }
}

void CoverEdges::ComputeFlags() {
    // Side 3 takes raw[6], raw[1] through the wrap, and raw[11]; values 1, 0, 1 give 5.
    for (size_t s = 0; s < SideCount; ++s)
        flags[s] = uint8_t(RawAt(2 * s) + 2 * RawAt((2 * s + 3) % CornerValueCount) +
                           4 * RawAt(LowValuesStart + s));
}

bool CoverEdges::AnyLow() const {
    for (uint8_t side : flags)
        if (side & LowCover) return true;
    return false;
}

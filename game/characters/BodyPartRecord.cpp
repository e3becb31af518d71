/*
 * Turns the embedded objects of a body-part list into records. ReadBodyParts walks the list,
 * ReadRecord fills one record through a DefinitionKeys reader, and ReadReaction handles each of
 * the twelve reaction keys. A key that cannot be read leaves its field at the default.
 */
#include "game/characters/BodyPartRecord.h"

#include "game/combat/DefinitionKeys.h"
#include "world/Entity.h"
#include "world/EntityProperty.h"

#include <cmath>

const char* const BodyPartRecord::ReactionKeys[ReactionCount] = {
    "meleeFront",       "meleeFrontDamaged", "meleeFrontKill",    "meleeBack",
    "meleeBackDamaged", "meleeBackKill",     "bulletFront",       "bulletFrontDamaged",
    "bulletFrontKill",  "bulletBack",        "bulletBackDamaged", "bulletBackKill"};

namespace {

// A float taken toward zero as unsigned: negative values, NaN and values below 1 are false.
bool SphericFromFloat(float value) {
    // 0.99 gives false and 1.0 gives true; positive infinity is true through the second branch.
    return std::isfinite(value) ? value >= 1.0f : value > 0.0f;
}

void ReadReaction(const DefinitionKeys& keys, const char* key, BodyPartReaction& out) {
    const EntityProperty* property = keys.Property(key);
    const PropertyPair* pair = property ? property->GetPair(0) : nullptr;
    if (!pair || (property->GetType() != EntityPropertyType::LabelPair &&
                  property->GetType() != EntityPropertyType::IntLabel)) {
        if (property) keys.ReportMissing(key);
        return;
    }
    // For an IntLabel property no machine name is taken: stateMachine stays as it was and only the
    // state label is set.
    if (property->GetType() == EntityPropertyType::LabelPair && pair->label[0])
        out.stateMachine = *pair->label[0];
    if (pair->label[1]) out.stateLabel = *pair->label[1];
}

void ReadRecord(const Entity& part, BodyPartRecord& record) {
    const DefinitionKeys keys(part, "Body part");
    keys.String("Dummy0", record.dummy0);
    keys.String("Dummy1", record.dummy1);
    float spheric = 0.0f;
    // The flag is written only when the key was read, so a missing key keeps it false.
    if (keys.Float("Spheric", spheric)) record.spheric = SphericFromFloat(spheric);
    keys.Float("Radius", record.radius);
    keys.Float("Length", record.length);
    keys.Float("DamageMult", record.damageMult);
    for (int32_t i = 0; i < BodyPartRecord::ReactionCount; ++i)
        ReadReaction(keys, BodyPartRecord::ReactionKeys[i], record.reactions[i]);
}

} // namespace

void ReadBodyParts(std::vector<BodyPartRecord>& parts, const EntityProperty* list) {
    parts.clear();
    const uint32_t n = list ? list->GetCount() : 0;
    for (uint32_t i = 0; i < n; ++i) {
        // An empty list is stored as one value without an object.
        if (const Entity* part = list->GetObject(i)) ReadRecord(*part, parts.emplace_back());
    }
}

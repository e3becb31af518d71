#pragma once
// The hit volumes a character definition or NPC template describes in its "BodyParts" list: one
// record per embedded body-part object, from which a character's damage receiver builds its hit
// parts when the character is initialised.
#include "engine/core/PooledString.h"

#include <cstdint>
#include <vector>

class EntityProperty;

// A hit-reaction state: the state machine's name and the state's label.
struct BodyPartReaction {
    PooledString stateMachine;
    PooledString stateLabel;
};

struct BodyPartRecord {
    static constexpr int32_t ReactionCount = 12;
    // The reaction keys in the order of reactions[]: melee, then bullet; front, then back; the
    // plain hit, the hit that leaves the character hurt, the kill.
    static const char* const ReactionKeys[ReactionCount];

    // The model dummies at the two ends; without a second one the part is a sphere.
    PooledString dummy0;
    PooledString dummy1;
    bool spheric = false;
    float radius = 0.0f;
    float length = 0.0f;
    // Percent: 100 takes a hit as it is, above 100 makes it a headshot.
    float damageMult = 0.0f;
    BodyPartReaction reactions[ReactionCount];
};

// Makes parts hold exactly one record per value of the "BodyParts" list, in list order; records
// held before are replaced. Every key of a body-part object is required: a missing one is logged
// and leaves its field at the empty value. A value that is no embedded object adds no record; a
// null list empties parts.
void ReadBodyParts(std::vector<BodyPartRecord>& parts, const EntityProperty* list);

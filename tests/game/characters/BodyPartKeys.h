#pragma once
// The keys of a body part that character definitions and templates embed, for the tests and
// benchmarks that write definition levels.
#include "game/characters/BodyPartRecord.h"
#include "tests/game/combat/DefinitionLevel.h"

#include <string>

namespace character_level {

// A sphere around one dummy, taking hits as they are, every reaction the character's "Idle".
inline definition_level::Keys BodyPartKeys(const std::string& dummy) {
    definition_level::Keys part;
    part.Text("Dummy0", dummy)
        .Text("Dummy1", "")
        .Float("Spheric", 1.0)
        .Float("Radius", 0.3)
        .Float("Length", 0.0)
        .Float("DamageMult", 100.0);
    for (const char* key : BodyPartRecord::ReactionKeys)
        part.Raw(key, "labels", "[[\"character\", \"Idle\"]]");
    return part;
}

} // namespace character_level

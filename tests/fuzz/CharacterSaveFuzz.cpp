// A character's save record as a level save holds it: the death flags, maximum health and
// health, then the deco's record and the entity's. The character stands alive in a machine with
// a death and a corpse state and a body in the collision world, so every flag combination can
// kill or revive it; the record may name an animation, which the cache remembers as missing.
// An AI character reads the same bytes as its own record: the AI byte, then the character's.
#include "game/ai/AICharacter.h"
#include "game/characters/Actor.h"
#include "tests/fuzz/CharacterSaveBed.h"

namespace {

class SavedCharacter : public Actor {
public:
    SavedCharacter() : Actor(nullptr, Kind::Npc) {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    character_save_bed::LoadAndRun<SavedCharacter>(data, size);
    character_save_bed::LoadAndRun<AICharacter>(data, size);
    return 0;
}

// An NPC's save record as a level save holds it: the interaction and auto-aim bytes, the record
// of what it rides (flags, the mount's placement, its name), then the character's record; then
// a full update step.
#include "game/ai/Npc.h"
#include "tests/fuzz/CharacterSaveBed.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    character_save_bed::LoadAndRun<Npc>(data, size,
                                        [](Npc& npc) { npc.fullUpdateRequested = true; });
    return 0;
}

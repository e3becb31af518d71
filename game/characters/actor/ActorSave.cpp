// The character's save record: its death flags and health in front of the deco's record.
#include "engine/core/DataReader.h"
#include "engine/core/WritableStream.h"
#include "game/characters/Actor.h"

namespace {

constexpr uint8_t SavedDying = 0x01;
constexpr uint8_t SavedDead = 0x02;

} // namespace

int Actor::Save(WritableStream& stream) {
    const uint8_t saved = uint8_t((dying ? SavedDying : 0) | (dead ? SavedDead : 0));
    stream.Write(&saved, sizeof saved);
    SaveHealth(stream);
    return Deco::Save(stream);
}

bool Actor::Load(Stream& stream) {
    uint8_t saved = 0;
    {
        DataReader in(stream, "character save record");
        if (!in.U8(saved)) return false;
    }
    if (!LoadHealth(stream)) return false;

    // Every combination of the saved and the current flags is taken; a saved death plays the
    // death state.
    const bool savedDying = (saved & SavedDying) != 0;
    const bool savedDead = (saved & SavedDead) != 0;
    if (savedDying) {
        if (!dying || (savedDead && !dead))
            Die(DieByState);
        else if (!savedDead && dead)
            Revive();
    } else if (savedDead) {
        if (!dead)
            Die(DieByState);
        else if (dying)
            Revive();
    } else if (dying || dead) {
        Revive();
    }

    const bool loaded = Deco::Load(stream);
    randomSoundsMuted = false;
    motionReset = true;
    pendingDeath = false;
    return loaded;
}

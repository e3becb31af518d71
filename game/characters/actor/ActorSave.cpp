// The character's save record: its death flags and health in front of the deco's record.
#include "engine/core/DataReader.h"
#include "engine/core/WritableStream.h"
#include "game/characters/Actor.h"

#include <cmath>

namespace {

constexpr uint8_t SavedDying = 0x01;
constexpr uint8_t SavedDead = 0x02;

} // namespace

int Actor::Save(WritableStream& stream) {
    const uint8_t saved = uint8_t((dying ? SavedDying : 0) | (dead ? SavedDead : 0));
    stream.Write(&saved, sizeof saved);
    stream.Write(&maxHealth, sizeof maxHealth);
    stream.Write(&health, sizeof health);
    return Deco::Save(stream);
}

bool Actor::Load(Stream& stream) {
    uint8_t saved = 0;
    float savedMax = 0.0f, savedHealth = 0.0f;
    {
        DataReader in(stream, "character save record");
        if (!in.U8(saved) || !in.F32(savedMax) || !in.F32(savedHealth)) return false;
        if (!std::isfinite(savedMax) || !std::isfinite(savedHealth))
            return in.Fail("%s of character %u: health %g of %g is no number", in.GetName().c_str(),
                           GetId(), double(savedHealth), double(savedMax));
    }
    maxHealth = savedMax;
    health = savedHealth;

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

// The player's two save records. The level pass keeps the controller's and the character's
// state; the common pass keeps the progression every level shares, the player's horse, the
// inventory, the weapons and the health.
#include "engine/core/DataReader.h"
#include "engine/core/Log.h"
#include "engine/core/StreamStrings.h"
#include "engine/core/StreamValues.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerDef.h"
#include "game/objects/LevelDef.h"
#include "game/objects/Trigger.h"
#include "platform/Clock.h"
#include "world/LevelScene.h"

#include <cstdio>
#include <string>

namespace {

// The common record as read, applied only once it was read whole.
struct ProgressRecord {
    int32_t level = 0;
    int32_t experience = 0;
    int32_t bonusXpPool = 0;
    int32_t saveTime = 0;
    int32_t energy = 0;
    int32_t maxEnergy = 0;
    int32_t energyRefillMs = 0;
    int32_t maxHealthBonus = 0;
    int32_t lastRegenTime = 0;
    int32_t returnWeaponSlot = -1;
    int32_t outfitParts[Player::OutfitSlotCount] = {};
    PooledString horse;
};

// Reads in exactly the order SaveProgress writes: ten integers, the outfit parts, then the horse's
// name. A field added or moved in one must be added or moved in the other. The first failed read
// returns false, and since everything lands in the record, the player is still unchanged then.
bool ReadProgress(Stream& stream, ProgressRecord& r) {
    DataReader in(stream, "player progress record");
    int32_t* fields[] = {&r.level,         &r.experience,      &r.bonusXpPool,    &r.saveTime,
                         &r.energy,        &r.maxEnergy,       &r.energyRefillMs, &r.maxHealthBonus,
                         &r.lastRegenTime, &r.returnWeaponSlot};
    for (int32_t* field : fields)
        if (!in.I32(*field)) return false;
    for (int32_t& part : r.outfitParts)
        if (!in.I32(part)) return false;
    return in.Text(r.horse);
}

} // namespace

// The hook picks the record; without it the level record is written. The common pass reports 1,
// the level pass whatever Actor::Save returns.
int Player::Save(WritableStream& stream) {
    if (hooks.isCommonPass && hooks.isCommonPass()) {
        SaveProgress(stream);
        return 1;
    }
    if (hooks.saveController) hooks.saveController(stream);
    LogPlacement("saved");
    return Actor::Save(stream);
}

void Player::LogPlacement(const char* what) const {
    const Vec3 at = GetNodePosition();
    LogPrintf("Player: %s at (%.2f, %.2f, %.2f) %s", what, double(at.x), double(at.y), double(at.z),
              IsRiding() ? "in the saddle" : "on foot");
}

void Player::LogOutfitAndHorse(const char* what, const PooledString& horse) const {
    std::string outfit;
    char number[16];
    // Each part brings its own leading space, so parts 2 and 0 print as "outfit 2 0"; that is why
    // the format below has no space after "outfit".
    for (int32_t part : outfitParts) {
        snprintf(number, sizeof number, " %d", int(part));
        outfit += number;
    }
    LogPrintf("Player: %s outfit%s, horse \"%s\"", what, outfit.c_str(), horse.c_str());
}

void Player::SaveProgress(WritableStream& stream) {
    // Goes into the record's saveTime place, from which LoadProgress hands it to AddRestedBonus.
    const int32_t now = int32_t(ReadWallClock().seconds);
    for (int32_t value : {level, experience, bonusXpPool, now, energy, maxEnergy, energyRefillMs,
                          maxHealthBonus, lastRegenTime, returnWeaponSlot})
        WriteInt32(stream, value);
    for (int32_t part : outfitParts) WriteInt32(stream, part);
    const LevelDef* levelDef = LevelDef::GetCurrent();
    // The horse is kept by name, since a pointer means nothing in a later session. No level
    // definition, no default vehicle or no name gives an empty string, which LoadProgress turns
    // into no default vehicle.
    const Entity* horse = levelDef ? levelDef->GetDefaultVehicle() : nullptr;
    const PooledString* horseName = horse ? horse->GetName() : nullptr;
    WritePooledString(stream, horseName ? *horseName : PooledString());
    LogOutfitAndHorse("saved", horseName ? *horseName : PooledString());
    if (hooks.saveInventory) hooks.saveInventory(stream);
    SaveWeapons(stream);
    SaveHealth(stream);
}

bool Player::Load(Stream& stream) {
    if (hooks.isCommonPass && hooks.isCommonPass()) return LoadProgress(stream);
    // A rider gets off before the record replaces the state. Getting off can start a leap, as
    // OnDismounted does, so it is cancelled at once.
    if (IsRiding()) {
        if (hooks.dismountAndReset) hooks.dismountAndReset(*this);
        CancelLeap();
    }
    if (hooks.loadController && !hooks.loadController(stream)) return false;
    // The result is only returned at the end: the resets below run even when the actor's part
    // fails, so the player is left standing, out of cover and without a leap.
    const bool loaded = Actor::Load(stream);
    ExitCover(true);
    PlayAction(1);
    CancelLeap();
    PublishPosition();
    // The jump to the restored place must not count as crossing a trigger on the way.
    Trigger::MarkReferencePoint(*this);
    LogPlacement("restored");
    return loaded;
}

bool Player::LoadProgress(Stream& stream) {
    ProgressRecord r;
    if (!ReadProgress(stream, r)) return false;

    // A record from another build of the definitions, or a damaged one, may name a level,
    // slot or part the game no longer has.
    const PlayerDef* def = GetPlayerDef();
    const int32_t levelCount = def ? def->levels.GetCount() : 0;
    // Clamped to the levels the definition has: with 30 levels a saved 45 becomes 29 and -3
    // becomes 0. Without a definition the count is 0 and so is the level.
    level =
        r.level < 0 ? 0 : (r.level >= levelCount ? (levelCount > 0 ? levelCount - 1 : 0) : r.level);
    experience = r.experience;
    bonusXpPool = r.bonusXpPool;
    energy = r.energy;
    maxEnergy = r.maxEnergy;
    energyRefillMs = r.energyRefillMs;
    maxHealthBonus = r.maxHealthBonus;
    lastRegenTime = r.lastRegenTime;
    // A slot out of range becomes -1, which UpdateWeaponFallback takes as no weapon to go back to.
    returnWeaponSlot =
        r.returnWeaponSlot >= 0 && r.returnWeaponSlot < GetSlotCount() ? r.returnWeaponSlot : -1;
    for (int32_t k = 0; k < OutfitSlotCount; ++k) {
        // A part the model does not have would strip the slot bare: the first part instead.
        const int32_t part = r.outfitParts[k];
        // A count of 0 sets no upper limit, so any part from 0 up is kept. With a count of 4,
        // parts 0 to 3 fit and 4 is replaced by 0.
        const bool fits = part >= 0 && (outfitPartCounts[k] == 0 || part < outfitPartCounts[k]);
        if (!fits)
            LogPrintf("player save record: outfit slot %d names part %d of %d", k, part,
                      outfitPartCounts[k]);
        outfitParts[k] = fits ? part : 0;
    }

    if (LevelDef* levelDef = LevelDef::GetCurrent()) {
        LevelScene* scene = LevelScene::GetCurrent();
        levelDef->SetDefaultVehicle(
            scene && r.horse.Length() > 0 ? scene->entities.FindByName(r.horse) : nullptr);
    }
    LogOutfitAndHorse("restored", r.horse);
    // Inventory, weapons and health follow one another in the stream, so the first failure skips
    // the rest. The progress values set above stay in place even then.
    bool loaded = !hooks.loadInventory || hooks.loadInventory(stream);
    loaded = loaded && LoadWeapons(stream) && LoadHealth(stream);
    RebuildOutfitModel();
    if (hooks.isFirstCommonLoad && hooks.isFirstCommonLoad()) AddRestedBonus(r.saveTime);
    return loaded;
}

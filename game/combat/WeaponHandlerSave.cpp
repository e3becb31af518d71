// The weapon handler's save record. It carries no slot count: it is read for the weapon list it
// was written for, so a record cut short changes no slot, levels come back within 0..5, rounds
// within the clip, and an index that names no slot is left out (logged) rather than followed.
#include "engine/core/DataReader.h"
#include "engine/core/Log.h"
#include "engine/core/StreamValues.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponHandler.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

struct SavedSlot {
    int32_t rounds, clipLevel, damageLevel, spareLevel, rateLevel, reloadLevel;
};

int32_t ClampLevel(int32_t level) {
    return std::clamp(level, 0, WeaponInstance::MaxLevel);
}

// The upgrade levels (damage, fire rate, reload, clip) of the owned slots, as the log names them.
void LogUpgrades(const char* what, const std::vector<std::unique_ptr<WeaponInstance>>& slots) {
    std::string levels;
    char slot[64];
    for (size_t i = 0; i < slots.size(); ++i) {
        const WeaponInstance& s = *slots[i];
        if (!s.owned) continue;
        snprintf(slot, sizeof slot, " slot %zu %d/%d/%d/%d", i, int(s.damageLevel),
                 int(s.rateLevel), int(s.reloadLevel), int(s.clipLevel));
        levels += slot;
    }
    LogPrintf("Weapons: %s upgrades%s", what,
              levels.empty() ? " of no owned slot" : levels.c_str());
}

} // namespace

void WeaponHandler::SaveWeapons(WritableStream& stream) const {
    uint32_t ownedMask = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
        const WeaponInstance& s = *slots[i];
        for (int32_t value :
             {s.rounds, s.clipLevel, s.damageLevel, s.spareLevel, s.rateLevel, s.reloadLevel})
            WriteInt32(stream, value);
        if (s.owned && i < size_t(OwnedMaskSlots)) ownedMask |= 1u << i;
    }
    WriteInt32(stream, int32_t(ownedMask));
    WriteInt32(stream, current ? GetCurrentIndex() : 0);
    WriteInt32(stream, previousIndex);
    LogUpgrades("saved", slots);
}

bool WeaponHandler::LoadWeapons(Stream& stream) {
    DataReader in(stream, "weapon save record");
    std::vector<SavedSlot> saved(slots.size());
    for (SavedSlot& s : saved)
        if (!in.I32(s.rounds) || !in.I32(s.clipLevel) || !in.I32(s.damageLevel) ||
            !in.I32(s.spareLevel) || !in.I32(s.rateLevel) || !in.I32(s.reloadLevel))
            return false;
    uint32_t ownedMask = 0;
    int32_t currentIndex = 0;
    int32_t previous = -1;
    if (!in.U32(ownedMask) || !in.I32(currentIndex) || !in.I32(previous)) return false;
    for (size_t i = 0; i < slots.size(); ++i) {
        WeaponInstance& s = *slots[i];
        s.clipLevel = ClampLevel(saved[i].clipLevel);
        // The clip's rounds: a value outside the clip would never empty or would overflow the
        // reload's count.
        const int32_t clip =
            std::max(0, s.GetUpgradedClipSize(s.definition ? s.definition->clipSize : 0));
        s.rounds = std::clamp(saved[i].rounds, 0, clip);
        if (s.rounds != saved[i].rounds)
            LogPrintf("weapon save record: slot %zu holds %d rounds of a clip of %d", i,
                      saved[i].rounds, clip);
        s.damageLevel = ClampLevel(saved[i].damageLevel);
        s.spareLevel = ClampLevel(saved[i].spareLevel);
        s.rateLevel = ClampLevel(saved[i].rateLevel);
        s.reloadLevel = ClampLevel(saved[i].reloadLevel);
    }
    const int32_t count = GetSlotCount();
    bool fits = true;
    if (currentIndex >= 0 && currentIndex < count)
        SelectWeapon(currentIndex, false, false);
    else
        fits = count == 0 && currentIndex == 0;
    if (previous >= -1 && previous < count) {
        previousIndex = previous;
        if (previous >= 0) HolsterWeapon(slots[size_t(previous)].get());
    } else {
        fits = false;
    }
    if (!fits)
        LogPrintf("weapon save record: current %d or previous %d names none of %d slots",
                  currentIndex, previous, count);
    for (int32_t i = 0; i < count; ++i)
        slots[size_t(i)]->owned = i < OwnedMaskSlots && (ownedMask & (1u << i)) != 0;
    LogUpgrades("restored", slots);
    return true;
}

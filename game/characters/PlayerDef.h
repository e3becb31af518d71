#pragma once
// The definition of the player's character (type "PlayerDef").
#include "game/characters/CharacterDef.h"

class PlayerDef : public CharacterDef {
public:
    explicit PlayerDef(const LevelTypeDesc* typeRecord = nullptr) : CharacterDef(typeRecord) {
        readsWeaponList = true;
    }

    // The pain sounds of the player's hits: a hit above the big or small percent of the
    // maximum health plays that sound, one that kills the death sound.
    int32_t smallHurtPercent = 0;
    PooledString smallHurtSound;
    int32_t bigHurtPercent = 0;
    PooledString bigHurtSound;
    PooledString deadSound;
};

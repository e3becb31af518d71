#pragma once
// The definition of the player's character (type "PlayerDef").
#include "game/characters/CharacterDef.h"

class PlayerDef : public CharacterDef {
public:
    explicit PlayerDef(const LevelTypeDesc* typeRecord = nullptr) : CharacterDef(typeRecord) {
        readsWeaponList = true;
    }
};

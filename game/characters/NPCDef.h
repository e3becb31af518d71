#pragma once
// The definition of a non-player character (type "NPCDef").
#include "game/characters/CharacterDef.h"

class NPCDef : public CharacterDef {
public:
    explicit NPCDef(const LevelTypeDesc* typeRecord = nullptr) : CharacterDef(typeRecord) {
        readsWeaponList = true;
    }
    // The shared values, then "EnableImpaler".
    void LoadProperties() override;

    // A lethal impaling projectile carries the character off.
    bool enableImpaler = false;

    // Which extra damage of a weapon hurts these characters: 0 none, 1 outlaw, 2 demon.
    int32_t weaponExtraDamageGroup = 0;
};

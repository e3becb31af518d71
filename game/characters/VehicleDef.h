#pragma once
// The definition of a vehicle (type "VehicleDef").
#include "game/characters/CharacterDef.h"

class VehicleDef : public CharacterDef {
public:
    explicit VehicleDef(const LevelTypeDesc* typeRecord = nullptr) : CharacterDef(typeRecord) {}
};

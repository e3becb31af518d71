#include "game/characters/NPCDef.h"

void NPCDef::LoadProperties() {
    CharacterDef::LoadProperties();
    static const PooledString impaler("EnableImpaler");
    enableImpaler = false;
    GetBoolProperty(impaler, enableImpaler);
}

#include "game/objects/LevelDef.h"

#include "engine/core/PooledString.h"

void LevelDef::LoadProperties() {
    Entity::LoadProperties();
    static const PooledString playableName("IsPlayable");
    bool value = false;
    if (GetBoolProperty(playableName, value)) playable = value;
    static const PooledString defaultCutoffName("DefaultCutoff");
    GetFloatProperty(defaultCutoffName, defaultCutoff);
    static const PooledString defaultMusicName("DefaultBGMMusic");
    GetStringProperty(defaultMusicName, defaultMusic);
}

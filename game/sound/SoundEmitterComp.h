#pragma once
// A placed source of a composed sound (type "soundEmitterComp").
#include "world/WorldObject.h"

class SoundEmitterComp : public WorldObject {
public:
    explicit SoundEmitterComp(const LevelTypeDesc* typeRecord = nullptr)
        : WorldObject(typeRecord) {}
};

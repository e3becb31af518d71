/*
 * Gives all sound emitters one shared type index, 0 at first, which the virtual GetTypeIndex
 * returns.
 */
#pragma once
// A placed sound source (type "soundEmitter").
#include "world/WorldObject.h"

#include <cstdint>

class SoundEmitter : public WorldObject {
public:
    explicit SoundEmitter(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}

    int GetTypeIndex() const override { return typeIndex; }

    static inline int32_t typeIndex = 0;
};

#pragma once
// A placed music choice (type "MusicArray"): an exploration track, an action track or the action
// state of the same interactive track, and the range of silences between exploration tracks.
#include "engine/core/PooledString.h"
#include "world/WorldObject.h"

#include <cstdint>

class MusicArray : public WorldObject {
public:
    explicit MusicArray(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}
    // Clears the music director's pointer when it is this array.
    ~MusicArray() override;

    void LoadProperties() override;

    PooledString explorationLabel;
    int32_t waitMinMs = 0;
    int32_t waitMaxMs = 0;
    PooledString actionLabel;
    bool useActionChannel = false;
};

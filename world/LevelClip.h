#pragma once
// A level clip: a frame rate and a length in frames and milliseconds. Entities bind to clips by
// id and play them through their clip binding.
#include "world/LevelRecord.h"

class LevelClip : public LevelRecord {
public:
    uint32_t frameRate = 0;
    uint32_t frameCount = 0;
    uint32_t durationMs = 0;
};

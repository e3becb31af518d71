#pragma once
// The achievements: created by the World's set-up, deleted by the game's shutdown through the
// instance pointer. This form has no achievements yet: its notice queue is always empty.
#include "engine/core/InstanceHolder.h"

#include <cstdint>

class AchievementManager : public InstanceHolder<AchievementManager> {
public:
    // Deletes the instance, if any.
    static void DestroyInstance();

    // 1 while an unlock notice was waiting, 0 when the queue was empty.
    int32_t Update() { return 0; }

private:
};

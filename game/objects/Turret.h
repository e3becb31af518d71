#pragma once
// A mounted gun (type "Turret").
#include "world/WorldObject.h"

#include <cstdint>

class Turret : public WorldObject {
public:
    explicit Turret(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}

    int GetTypeIndex() const override { return typeIndex; }
    // The manning player's look turns the gun by this 2D delta; the turning itself comes with
    // the turrets' controls, until then the delta is only gathered.
    void Aim(float dx, float dy) {
        pendingAim[0] += dx;
        pendingAim[1] += dy;
    }

    float pendingAim[2] = {};

    static inline int32_t typeIndex = 0;
};

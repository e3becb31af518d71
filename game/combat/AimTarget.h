#pragma once
// A point on a character that aiming can lock on to. An aim target is in the process-wide list
// from construction; its owner takes it out while it cannot be aimed at (a hidden or disabled
// character) and puts it back. The list is emptied before a level loads.
#include "world/ClassWideList.h"

class AimTarget {
public:
    AimTarget() { RegisterAimTarget(); }
    virtual ~AimTarget() { UnregisterAimTarget(); }
    AimTarget(const AimTarget&) = delete;
    AimTarget& operator=(const AimTarget&) = delete;

    void RegisterAimTarget() {
        if (!aimRegistered) aimTargets.Add(this);
        aimRegistered = true;
    }
    void UnregisterAimTarget() {
        if (aimRegistered) aimTargets.Remove(this);
        aimRegistered = false;
    }
    bool IsAimTargetRegistered() const { return aimRegistered; }

    static inline ClassWideList<AimTarget> aimTargets;

private:
    bool aimRegistered = false;
};

#pragma once
// A point on a character that aiming can lock on to. Every aim target is in the process-wide
// list from construction; the list is emptied before a level loads.
#include "world/ClassWideList.h"

class AimTarget {
public:
    AimTarget() { aimTargets.Add(this); }
    ~AimTarget() { aimTargets.Remove(this); }
    AimTarget(const AimTarget&) = delete;
    AimTarget& operator=(const AimTarget&) = delete;

    static inline ClassWideList<AimTarget> aimTargets;
};

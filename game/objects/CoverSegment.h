#pragma once
// A cover position along a cover's edge, where a character stands or crouches in cover.
#include "engine/core/Vec3.h"

#include <cstdint>

struct CoverWayPoint;

struct CoverSegment {
    // Threat status values written by Cover::UpdateEdgesForThreat.
    static constexpr uint8_t NotRated = 0;
    static constexpr uint8_t Exposed = 1;
    static constexpr uint8_t Covered = 2;
    static constexpr uint8_t FiringPosition = 3;

    // 1 while free; the character holding the position clears it.
    uint8_t active = 1;
    // Distance along the edge to its nearer end.
    float endDistance = 0.0f;
    Vec3 position;
    const Vec3* normal = nullptr;
    // CoverEdges bits: StartCorner on the first position of an edge with it, EndCorner on the
    // last, LowCover on every position of a low edge.
    uint8_t flags = 0;
    uint8_t threatStatus = NotRated;
    // The cover's way point nearest to the position; null when it has none.
    CoverWayPoint* wayPoint = nullptr;
};

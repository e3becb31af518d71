#pragma once
// A point of the chain around a cover, 0.7 units outside its sides, that characters walk to move
// around the cover and, through its links, on to the next cover.
#include "engine/core/Vec3.h"

#include <set>
#include <vector>

class Cover;

struct CoverWayPoint {
    int side = 0;
    Vec3 position;
    Cover* owner = nullptr;
    // Null at the open ends of the chain.
    CoverWayPoint* next = nullptr;
    CoverWayPoint* previous = nullptr;
    // Way points of other covers, both ways.
    std::vector<CoverWayPoint*> links;

    using Visited = std::set<const CoverWayPoint*>;
    using Route = std::vector<CoverWayPoint*>;

    // The unvisited neighbour toward target that is cheapest by octile distance: along the
    // chain within a cover, else over the links into target's cover, else along the chain.
    static CoverWayPoint* NextStep(const CoverWayPoint* from, const CoverWayPoint* target,
                                   const Visited& visited);
    // A greedy depth-first walk that backtracks from dead ends. The route lists the way points
    // after from, ending with to; false (route empty) when from is to or nothing leads there.
    static bool FindPath(CoverWayPoint* from, CoverWayPoint* to, Route& route);
    // A route over the way points of the sides by which the two covers face each other.
    static bool FindRouteBetweenCovers(CoverWayPoint* from, CoverWayPoint* to, Route& route);
};

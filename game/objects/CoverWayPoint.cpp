/*
 * Finds walking routes over the way points around covers. FindPath asks NextStep for one neighbour
 * at a time and backs out when it gets none; FindRouteBetweenCovers uses it for the leg on each
 * cover, between the given point and one on the side facing the other cover. Points of disabled
 * covers are left out as steps, and the only links followed are those leading straight into the
 * target's cover.
 */
#include "game/objects/CoverWayPoint.h"

#include "game/objects/Cover.h"
#include "scene/collision/CollisionMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace collision;

namespace {

// Octile weights of a straight and a diagonal step.
constexpr float StraightCost = 10.0f;
constexpr float DiagonalCost = 14.0f;
constexpr float FarSquaredDistance = 99999.0f;
constexpr int NoSide = -1;

// Ignores height. Offsets of 3 and 5 cost 14 * 3 + 10 * 2 = 62.
float OctileCost(const Vec3& a, const Vec3& b) {
    float dx = std::fabs(a.x - b.x), dy = std::fabs(a.y - b.y);
    float low = std::min(dx, dy), high = std::max(dx, dy);
    return DiagonalCost * low + StraightCost * (high - low);
}

void AddIfEnabled(CoverWayPoint* point, std::vector<CoverWayPoint*>& candidates) {
    if (point && point->owner && point->owner->IsEnabled()) candidates.push_back(point);
}

// The first edged side of the cover that faces most along direction; NoSide when none faces it.
int FacingSide(const Cover& cover, const Vec3& direction) {
    // Starting at 0 shuts out sides at right angles to the direction or facing away.
    float best = 0.0f;
    int side = NoSide;
    for (int s = 0; s < Cover::SideCount; ++s) {
        if (!cover.HasEdge(unsigned(s))) continue;
        float facing = Dot(direction, *cover.GetSideNormal(s));
        if (facing > best) {
            best = facing;
            side = s;
        }
    }
    return side;
}

// Among the way points of the side's positions, the one nearest to position.
CoverWayPoint* NearestOnSide(const Cover& cover, int side, const Vec3& position) {
    if (side == NoSide) return nullptr;
    float best = FarSquaredDistance;
    CoverWayPoint* nearest = nullptr;
    for (const CoverSegment& segment : cover.GetSegments(side)) {
        if (segment.wayPoint == nullptr) continue;
        float d = DistanceSquared(segment.wayPoint->position, position);
        if (d < best) {
            best = d;
            nearest = segment.wayPoint;
        }
    }
    return nearest;
}

} // namespace

CoverWayPoint* CoverWayPoint::NextStep(const CoverWayPoint* from, const CoverWayPoint* target,
                                       const Visited& visited) {
    std::vector<CoverWayPoint*> candidates;
    // A link into the target's cover shuts the chain out of the choice, however cheap the chain
    // would be.
    if (from->owner != target->owner && target->owner && target->owner->IsEnabled())
        for (CoverWayPoint* link : from->links)
            if (link->owner == target->owner) candidates.push_back(link);
    if (candidates.empty()) {
        AddIfEnabled(from->next, candidates);
        AddIfEnabled(from->previous, candidates);
    }
    float best = std::numeric_limits<float>::max();
    CoverWayPoint* result = nullptr;
    for (CoverWayPoint* candidate : candidates) {
        if (visited.count(candidate)) continue;
        float cost = OctileCost(candidate->position, target->position);
        if (cost < best) {
            best = cost;
            result = candidate;
        }
    }
    return result;
}

bool CoverWayPoint::FindPath(CoverWayPoint* from, CoverWayPoint* to, Route& route) {
    route.clear();
    if (from == to) return false;
    // from counts as visited at once, so the walk cannot come back through it as a step.
    Visited visited{from};
    CoverWayPoint* current = from;
    // Every step either visits a new point or backs out of one, so the walk ends.
    while (true) {
        CoverWayPoint* next = NextStep(current, to, visited);
        if (next == nullptr) {
            if (route.empty()) {
                if (current == from) return false;
                current = from;
                continue;
            }
            // The abandoned point stays in visited, so it is not tried again. If A steps to a dead
            // end B, the route shrinks from [B] to empty and the search resumes at A.
            route.pop_back();
            current = route.empty() ? from : route.back();
            continue;
        }
        route.push_back(next);
        current = next;
        if (next == to) return true;
        visited.insert(current);
    }
}

bool CoverWayPoint::FindRouteBetweenCovers(CoverWayPoint* from, CoverWayPoint* to, Route& route) {
    route.clear();
    Vec3 u = Sub(to->position, from->position);
    Vec3Normalize(u);
    // The target's cover is tested with the reverse direction, since its useful side looks back at
    // from.
    const Vec3 w{-u.x, -u.y, -u.z};
    CoverWayPoint* fromSide =
        from->owner ? NearestOnSide(*from->owner, FacingSide(*from->owner, u), from->position)
                    : nullptr;
    CoverWayPoint* toSide =
        to->owner ? NearestOnSide(*to->owner, FacingSide(*to->owner, w), to->position) : nullptr;
    // FindPath clears the route it is given, so each leg is built here and then appended.
    Route scratch;
    // Null means no owner, no edged side facing the other point, or no way point near enough on
    // it; the given point then stands in for the leg.
    if (fromSide == nullptr)
        route.push_back(from);
    else if (FindPath(from, fromSide, scratch))
        route.insert(route.end(), scratch.begin(), scratch.end());
    if (toSide == nullptr)
        route.push_back(to);
    else if (FindPath(toSide, to, scratch))
        route.insert(route.end(), scratch.begin(), scratch.end());
    return !route.empty();
}

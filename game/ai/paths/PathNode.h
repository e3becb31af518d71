#pragma once
// The base of the path network's nodes (road intersections and street corners). After the
// level's properties are read, BuildLinks turns the node's "Links" into links to other nodes,
// directly or along a chain of polyLine points, and collects the waits it names.
#include "game/ai/paths/PolyLine.h"

#include <unordered_set>
#include <vector>

class PathNode;

struct PathLink {
    PathNode* from = nullptr;
    Entity* to = nullptr;
    // The chain's inner points in walking order from from; empty for a direct link.
    std::vector<PolyLine*> points;
    float cost = 0.0f;
    // What the route search numbered searchNumber worked out for the link: its estimate on its
    // own toward the goal and the link its look-ahead goes on along.
    mutable uint32_t searchNumber = 0;
    mutable float direct = 0.0f;
    mutable const PathLink* ahead = nullptr;
};

class PathNode : public PolyLine {
public:
    explicit PathNode(const LevelTypeDesc* typeRecord = nullptr) : PolyLine(typeRecord) {}

    void BuildLinks();
    // The link to take toward goal, arriving from previous: a direct link to goal, else the
    // first-level branch whose depth-first walk reaches goal in the fewest hops (the earlier
    // link on ties); null when none does. The walk keeps its own stack, however deep the
    // network.
    const PathLink* FindRoute(const PathNode* goal, const Entity* previous) const;
    // A weighted random wait; the first when every draw weighs 0; null without any.
    Entity* PickWait() const;
    // The first link to node, or null.
    const PathLink* FindLinkTo(const Entity* node) const;
    // The link whose inner points hold the one nearest to point (the first link on ties, and
    // when no link has inner points); null without links.
    const PathLink* NearestChainLink(const Vec3& point) const;
    // Whether target is this node or can be reached along the links.
    bool IsReachable(const PathNode* target) const;
    // Adds this node and every object the links lead to, however far, to reached.
    void CollectReachable(std::unordered_set<const Entity*>& reached) const;

    const std::vector<PathLink>& GetPathLinks() const { return pathLinks; }
    const std::vector<Entity*>& GetWaits() const { return waits; }
    int32_t GetAiMaxSpeed() const { return aiMaxSpeed; }

    // The length of a squared distance by the bit-pattern halving of the exponent: exact for
    // powers of 4, otherwise up to about 6.1 % long.
    static float ApproximateDistance(float squaredDistance);

private:
    // The link that walks the polyLine chain starting at first; false when it breaks.
    bool WalkChain(PolyLine* first, PathLink& link);

    std::vector<PathLink> pathLinks;
    std::vector<Entity*> waits;

protected:
    // Speed for vehicles passing the node; only road intersections read it.
    int32_t aiMaxSpeed = 0;

public:
    // The greedy route search's visit mark: visited when it holds the running search's number.
    mutable uint32_t routeVisit = 0;

private:
    // The visit mark of FindRoute's walks.
    mutable int32_t searchMark = 0;
};

// The object as a path node, or null when it is none.
const PathNode* AsPathNode(const Entity* object);

// Whether the object is a path node (a road intersection or a street corner).
bool IsPathNode(const Entity* object);

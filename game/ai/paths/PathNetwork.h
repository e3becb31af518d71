#pragma once
// A connected group of path nodes: the World's road network and each of its urban networks. It
// answers nearest and random nodes, reachability, routes and the next node of a wander.
#include "engine/core/Vec3.h"

#include <vector>

class Entity;
class PathNode;
struct PathLink;

class PathNetwork {
public:
    // How far the route search's cost estimate looks ahead along the links.
    static constexpr int LookAheadLinks = 100;
    // A wander draws this often before it settles for the first link away from previous.
    static constexpr int MaxNextNodeDraws = 16;

    void AddNode(PathNode* node) { nodes.push_back(node); }
    // False when empty; else whether the first node reaches node.
    bool CanReach(const PathNode* node) const;
    bool ContainsNode(const PathNode* node) const;
    const std::vector<PathNode*>& GetNodes() const { return nodes; }
    // The node nearest to point in x and y (the first on ties); null when empty.
    PathNode* FindNearestNode(const Vec3& point) const;
    PathNode* PickRandomNode() const;

    // The objects to walk to: start, then each link's inner points and far node. False, with
    // an empty list, when nothing leads from start to goal.
    static bool FindPathNodes(const PathNode* start, const PathNode* goal,
                              std::vector<const Entity*>& objects);
    // The positions along the route, led in from the chain of start nearest to queryPoint;
    // false with an empty list when start is goal or nothing leads there.
    static bool FindPathPoints(const Vec3& queryPoint, const PathNode* start, const PathNode* goal,
                               std::vector<Vec3>& points);
    // One random neighbour of node, away from previous when node has a choice.
    static bool PickNextNode(const Entity* previous, const PathNode* node,
                             std::vector<const Entity*>& objects);

    // The greedy search: the links from start to goal, empty when start is goal. False when
    // nothing leads there.
    static bool FindRouteLinks(const PathNode* start, const PathNode* goal,
                               std::vector<const PathLink*>& route);

private:
    std::vector<PathNode*> nodes;
};

#pragma once
// A connected group of path nodes: the World's road network and each of its urban networks. It
// answers nearest and random nodes, reachability, routes and the next node of a wander.
#include "engine/core/Vec3.h"

#include <cstdint>
#include <memory>
#include <vector>

class AICharacter;
class Entity;
class PathNode;
struct PathLink;

class PathNetwork {
public:
    // How far the route search's cost estimate looks ahead along the links.
    static constexpr int LookAheadLinks = 100;
    // A wander draws this often before it settles for the first link away from previous.
    static constexpr int MaxNextNodeDraws = 16;
    // Draws of PickRandomAvailableNode before it settles for the last node drawn.
    static constexpr int MaxAvailableNodeDraws = 6;
    // Two characters meet when their facings are more than 135 degrees apart...
    static constexpr float OncomingFacingDot = -0.70710677f;
    // ...and they are no farther apart than the size of the character's definition and this.
    static constexpr float OncomingReachMargin = 2.0f;

    void AddNode(PathNode* node) { nodes.push_back(node); }
    // Puts each node, in order, into the first of networks whose first node reaches it, else
    // into a new network of its own at the end. Each network's reach is walked once.
    static void GroupNodes(const std::vector<PathNode*>& nodes,
                           std::vector<std::unique_ptr<PathNetwork>>& networks);
    // False when empty; else whether the first node reaches node.
    bool CanReach(const PathNode* node) const;
    bool ContainsNode(const PathNode* node) const;
    const std::vector<PathNode*>& GetNodes() const { return nodes; }
    // The node nearest to point in x and y (the first on ties); null when empty.
    PathNode* FindNearestNode(const Vec3& point) const;
    PathNode* PickRandomNode() const;
    // The first of up to MaxAvailableNodeDraws random nodes that is shown and available, else
    // the last one drawn; null when empty.
    PathNode* PickRandomAvailableNode() const;

    // The characters that wander the network.
    void AddCharacter(AICharacter* character) { characters.push_back(character); }
    // Takes the character off the list, after it has freed its idle spot; false when it is not
    // on it. The last character takes its place.
    bool RemoveCharacter(AICharacter* character);
    const std::vector<AICharacter*>& GetCharacters() const { return characters; }
    // The first other character on the list that comes the character's way: enabled, shown,
    // available, not busy, within reach and facing against it. Null when the character itself
    // is hidden, unavailable or busy, or nobody comes.
    AICharacter* FindOncomingCharacter(const AICharacter* character) const;

    // The objects to walk to: start, then each link's inner points and far node. False, with
    // an empty list, when nothing leads from start to goal.
    static bool FindPathNodes(const PathNode* start, const PathNode* goal,
                              std::vector<const Entity*>& objects);
    // The positions along the route, led in from the chain of start nearest to queryPoint;
    // false with an empty list when start is goal or nothing leads there.
    static bool FindPathPoints(const Vec3& queryPoint, const PathNode* start, const PathNode* goal,
                               std::vector<Vec3>& points);
    // The positions of the route: start, then each link's inner points and far node. False,
    // with an empty list, when nothing leads from start to goal.
    static bool FindPathPointsPlain(const PathNode* start, const PathNode* goal,
                                    std::vector<Vec3>& points);
    // The same positions with each object's width (its x scale) and speed (a node's
    // aiMaxSpeed, 0 for inner points), in parallel lists.
    static bool FindPathWithWidths(const PathNode* start, const PathNode* goal,
                                   std::vector<Vec3>& points, std::vector<float>& widths,
                                   std::vector<int32_t>& speeds);
    // One random neighbour of node, away from previous when node has a choice.
    static bool PickNextNode(const Entity* previous, const PathNode* node,
                             std::vector<const Entity*>& objects);

    // The greedy search: the links from start to goal, empty when start is goal. False when
    // nothing leads there.
    static bool FindRouteLinks(const PathNode* start, const PathNode* goal,
                               std::vector<const PathLink*>& route);

private:
    std::vector<PathNode*> nodes;
    std::vector<AICharacter*> characters;
};

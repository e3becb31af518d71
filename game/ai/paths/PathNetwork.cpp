#include "game/ai/paths/PathNetwork.h"

#include "engine/core/Random.h"
#include "game/ai/AICharacter.h"
#include "game/ai/paths/PathNode.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace {

constexpr float StraightCost = 10.0f;
constexpr float DiagonalCost = 14.0f;
constexpr float NoEstimate = std::numeric_limits<float>::max();

// The greedy search's visited set: path nodes carry the search's number, any other object a
// link may end at (rare) is listed. The number also dates what links worked out for the search.
// One search at a time, on the game thread.
class Visited {
public:
    Visited() : number(++lastNumber) {
        if (number == 0) number = ++lastNumber; // wrapped: 0 is what new nodes and links hold
    }
    uint32_t Number() const { return number; }
    void Insert(const Entity* object) {
        if (const PathNode* node = AsPathNode(object))
            node->routeVisit = number;
        else
            others.push_back(object);
    }
    bool Contains(const Entity* object) const {
        if (const PathNode* node = AsPathNode(object)) return node->routeVisit == number;
        return std::find(others.begin(), others.end(), object) != others.end();
    }

private:
    static uint32_t lastNumber;
    uint32_t number;
    std::vector<const Entity*> others;
};

uint32_t Visited::lastNumber = 0;

float OctileCost(const Vec3& a, const Vec3& b) {
    float dx = std::fabs(a.x - b.x), dy = std::fabs(a.y - b.y);
    float low = std::min(dx, dy), high = std::max(dx, dy);
    return DiagonalCost * low + StraightCost * (high - low);
}

// The link the estimate looks ahead along after link: the far node's first link that does not
// turn back; null when the far end is no node or has none.
const PathLink* AheadOf(const PathLink& link) {
    const PathNode* far = AsPathNode(link.to);
    if (far == nullptr) return nullptr;
    for (const PathLink& next : far->GetPathLinks())
        if (next.to != link.from) return &next;
    return nullptr;
}

// Works out the link's own estimate and the link ahead once per search: links do not change
// while a search runs, and look-ahead chains run through the same links again and again.
void Prepare(const PathLink& link, const Vec3& goal, uint32_t search) {
    if (link.searchNumber == search) return;
    link.searchNumber = search;
    link.direct = OctileCost(PositionOf(*link.to), goal) + link.cost;
    link.ahead = AheadOf(link);
}

// The cost of link toward goal: the octile distance from its far end plus its length, or
// better, its length plus the estimate of the link ahead, up to LookAheadLinks links ahead.
// The chain is walked once, then folded from its end back, adding in the same order as the
// nested definition so the sums round the same way. A chain that comes back to a link it took
// stops there: costs are not negative, so a later lap never estimates below the one before.
float EstimateLink(const PathLink& first, const Vec3& goal, uint32_t search) {
    struct Step {
        float direct;
        float cost;
    };
    Step steps[PathNetwork::LookAheadLinks + 1];
    int count = 0;
    // Brent's cycle finding: the saved link moves ahead at doubling distances.
    const PathLink* saved = nullptr;
    int window = 1, sinceSaved = 0;
    for (const PathLink* link = &first;
         link && link != saved && count <= PathNetwork::LookAheadLinks; link = link->ahead) {
        Prepare(*link, goal, search);
        steps[count++] = {link->direct, link->cost};
        if (++sinceSaved == window) {
            saved = link;
            window *= 2;
            sinceSaved = 0;
        }
    }
    float ahead = NoEstimate;
    for (int i = count - 1; i >= 0; --i) {
        const float direct = steps[i].direct;
        const float estimate = direct <= ahead ? direct : ahead;
        ahead = i > 0 ? steps[i - 1].cost + estimate : estimate;
    }
    return ahead;
}

// The cheapest link of node to a node not visited yet (the earlier one on ties), or null.
const PathLink* ChooseLink(const PathNode* node, const Visited& visited, const Vec3& goal) {
    if (node == nullptr) return nullptr;
    float best = NoEstimate;
    const PathLink* chosen = nullptr;
    for (const PathLink& link : node->GetPathLinks()) {
        if (visited.Contains(link.to)) continue;
        float estimate = EstimateLink(link, goal, visited.Number());
        if (estimate < best) {
            best = estimate;
            chosen = &link;
        }
    }
    return chosen;
}

// Calls visit with start, then with each link's inner points and far node, in route order.
template <class Visit>
void VisitRoute(const PathNode* start, const std::vector<const PathLink*>& route, Visit visit) {
    visit(*start);
    for (const PathLink* link : route) {
        for (const PolyLine* inner : link->points) visit(*inner);
        visit(*link->to);
    }
}

bool IsShown(const Entity& entity) {
    return (entity.GetFlags() & Entity::FlagHidden) == 0;
}

bool IsBusy(const Actor& actor) {
    return actor.activity[0] != 0 || actor.activity[1] != 0;
}

float SquaredDistance(const Vec3& a, const Vec3& b) {
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

float Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

} // namespace

void PathNetwork::GroupNodes(const std::vector<PathNode*>& nodes,
                             std::vector<std::unique_ptr<PathNetwork>>& networks) {
    // Links do not change while nodes are grouped: what a network's first node reaches is
    // walked once, not once for every node asked about.
    std::vector<std::unordered_set<const Entity*>> reaches(networks.size());
    for (size_t i = 0; i < networks.size(); ++i)
        if (!networks[i]->nodes.empty()) networks[i]->nodes.front()->CollectReachable(reaches[i]);
    for (PathNode* node : nodes) {
        size_t home = 0;
        while (home < networks.size() && !reaches[home].count(node)) ++home;
        if (home == networks.size()) {
            networks.push_back(std::make_unique<PathNetwork>());
            node->CollectReachable(reaches.emplace_back());
        }
        networks[home]->AddNode(node);
    }
}

bool PathNetwork::CanReach(const PathNode* node) const {
    return !nodes.empty() && nodes.front()->IsReachable(node);
}

bool PathNetwork::ContainsNode(const PathNode* node) const {
    return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
}

PathNode* PathNetwork::FindNearestNode(const Vec3& point) const {
    float best = std::numeric_limits<float>::max();
    PathNode* nearest = nullptr;
    for (PathNode* node : nodes) {
        Vec3 p = PositionOf(*node);
        float dx = p.x - point.x, dy = p.y - point.y;
        float d = dx * dx + dy * dy;
        if (nearest == nullptr || d < best) {
            best = d;
            nearest = node;
        }
    }
    return nearest;
}

PathNode* PathNetwork::PickRandomNode() const {
    if (nodes.empty()) return nullptr;
    return nodes[size_t(RandomInt(0, int32_t(nodes.size())))];
}

PathNode* PathNetwork::PickRandomAvailableNode() const {
    PathNode* node = nullptr;
    for (int draw = 0; draw < MaxAvailableNodeDraws && !nodes.empty(); ++draw) {
        node = nodes[size_t(RandomInt(0, int32_t(nodes.size())))];
        if (IsShown(*node) && node->IsAvailable()) break;
    }
    return node;
}

bool PathNetwork::RemoveCharacter(AICharacter* character) {
    auto found = std::find(characters.begin(), characters.end(), character);
    if (found == characters.end()) return false;
    character->ReleaseActivitySpot();
    *found = characters.back();
    characters.pop_back();
    return true;
}

AICharacter* PathNetwork::FindOncomingCharacter(const AICharacter* character) const {
    if (!IsShown(*character) || !character->IsAvailable() || IsBusy(*character)) return nullptr;
    const Vec3 position = PositionOf(*character);
    const float reach = character->definitionSize + OncomingReachMargin;
    for (AICharacter* other : characters) {
        if (other == character || IsBusy(*other) || !other->IsEnabled() || !IsShown(*other) ||
            !other->IsAvailable())
            continue;
        if (SquaredDistance(PositionOf(*other), position) > reach * reach) continue;
        if (Dot(other->facingDir, character->facingDir) < OncomingFacingDot) return other;
    }
    return nullptr;
}

bool PathNetwork::FindRouteLinks(const PathNode* start, const PathNode* goal,
                                 std::vector<const PathLink*>& route) {
    route.clear();
    Visited visited;
    const Vec3 goalPosition = PositionOf(*goal);
    const Entity* current = start;
    // Every step reaches a node not visited before, so the search ends.
    while (current != goal) {
        visited.Insert(current);
        const Entity* at = current;
        size_t backedUp = 0;
        const PathLink* chosen;
        while ((chosen = ChooseLink(AsPathNode(at), visited, goalPosition)) == nullptr) {
            if (++backedUp > route.size()) {
                route.clear();
                return false;
            }
            at = route[route.size() - backedUp]->from;
        }
        route.resize(route.size() - backedUp);
        route.push_back(chosen);
        current = chosen->to;
    }
    return true;
}

bool PathNetwork::FindPathNodes(const PathNode* start, const PathNode* goal,
                                std::vector<const Entity*>& objects) {
    objects.clear();
    std::vector<const PathLink*> route;
    if (!FindRouteLinks(start, goal, route)) return false;
    VisitRoute(start, route, [&objects](const Entity& object) { objects.push_back(&object); });
    return true;
}

bool PathNetwork::FindPathPoints(const Vec3& queryPoint, const PathNode* start,
                                 const PathNode* goal, std::vector<Vec3>& points) {
    points.clear();
    std::vector<const PathLink*> route;
    if (!FindRouteLinks(start, goal, route) || route.empty()) return false;
    // Lead in along the chain the query point lies nearest to, from its far end back.
    const PathLink* lead = start->NearestChainLink(queryPoint);
    const PathLink* first = route.front();
    if (lead != first && lead->from != first->to) {
        points.push_back(PositionOf(*lead->to));
        for (auto it = lead->points.rbegin(); it != lead->points.rend(); ++it)
            points.push_back(PositionOf(**it));
    }
    VisitRoute(start, route,
               [&points](const Entity& object) { points.push_back(PositionOf(object)); });
    return true;
}

bool PathNetwork::FindPathPointsPlain(const PathNode* start, const PathNode* goal,
                                      std::vector<Vec3>& points) {
    points.clear();
    std::vector<const PathLink*> route;
    if (!FindRouteLinks(start, goal, route)) return false;
    VisitRoute(start, route,
               [&points](const Entity& object) { points.push_back(PositionOf(object)); });
    return true;
}

bool PathNetwork::FindPathWithWidths(const PathNode* start, const PathNode* goal,
                                     std::vector<Vec3>& points, std::vector<float>& widths,
                                     std::vector<int32_t>& speeds) {
    points.clear();
    widths.clear();
    speeds.clear();
    std::vector<const PathLink*> route;
    if (!FindRouteLinks(start, goal, route)) return false;
    VisitRoute(start, route, [&](const Entity& object) {
        const PathNode* node = AsPathNode(&object);
        points.push_back(PositionOf(object));
        widths.push_back(object.GetScale().x);
        speeds.push_back(node ? node->GetAiMaxSpeed() : 0);
    });
    return true;
}

bool PathNetwork::PickNextNode(const Entity* previous, const PathNode* node,
                               std::vector<const Entity*>& objects) {
    objects.clear();
    const std::vector<PathLink>& links = node->GetPathLinks();
    if (links.empty()) return true;
    if (links.size() == 1) {
        objects.push_back(links.front().to);
        return true;
    }
    for (int draw = 0; draw < MaxNextNodeDraws; ++draw) {
        const PathLink& link = links[size_t(RandomInt(0, int32_t(links.size())))];
        if (link.to != previous) {
            objects.push_back(link.to);
            return true;
        }
    }
    // Every draw led back: the first link that does not, else back.
    for (const PathLink& link : links)
        if (link.to != previous) {
            objects.push_back(link.to);
            return true;
        }
    objects.push_back(previous);
    return true;
}

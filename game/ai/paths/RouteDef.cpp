/*
 * Turns a short list of road intersections into a dense trail of ground points for characters to
 * follow. LoadProperties resolves the ids, then FinishInit joins each pair of neighbours by
 * repeated FindRoute calls and drops doubled points. The nodes' links must be built by then:
 * without them FindRoute answers null, and a leg consists of its two ends alone.
 */
#include "game/ai/paths/RouteDef.h"

#include "game/ai/AICharacter.h"
#include "game/ai/paths/PathRoadIntersection.h"
#include "world/EntityProperty.h"
#include "world/World.h"

#include <cmath>
#include <unordered_set>

namespace {

// Consecutive points this close in every coordinate count as one.
constexpr float SamePointTolerance = 0.00005f;

// The position with its height on the ground below it; missHeight on a miss.
Vec3 OnGround(const Vec3& position, float missHeight) {
    Vec3 p = position;
    float z = missHeight;
    World* world = World::GetInstance();
    // The probe works on the local z, so whatever it leaves there on a miss is replaced by
    // missHeight.
    p.z = (world && world->ProbeGroundHeight(p.x, p.y, z)) ? z : missHeight;
    return p;
}

Vec3 OnGround(const Entity& entity) {
    Vec3 p = PositionOf(entity);
    return OnGround(p, p.z);
}

bool SamePoint(const Vec3& a, const Vec3& b) {
    return std::fabs(a.x - b.x) <= SamePointTolerance &&
           std::fabs(a.y - b.y) <= SamePointTolerance && std::fabs(a.z - b.z) <= SamePointTolerance;
}

} // namespace

RouteDef::~RouteDef() {
    if (hooks) hooks->Clear();
}

void RouteDef::LoadProperties() {
    WorldObject::LoadProperties();
    static const PooledString routePointsName("RoutePoints");
    routePoints.clear();
    World* world = World::GetInstance();
    // Created before the early return below, so a route without any "RoutePoints" still has hooks
    // to fire its exit event through.
    hooks = std::make_unique<EntityScriptHooks>(world ? world->GetLuaHost() : nullptr);
    hooks->Bind(this);
    const EntityProperty* property = FindProperty(routePointsName);
    if (property == nullptr) return;
    uint32_t id = 0;
    for (uint32_t i = 0; i < property->GetCount(); ++i) {
        if (!property->GetFirstWord(i, id)) continue;
        Entity* object = FindLevelObject(id);
        // Other kinds of object are dropped from the route without a word.
        if (object && PathRoadIntersection::typeIndex != 0 &&
            object->GetTypeIndex() == PathRoadIntersection::typeIndex)
            routePoints.push_back(static_cast<PathRoadIntersection*>(object));
    }
}

void RouteDef::FinishInit() {
    WorldObject::FinishInit();
    BuildPoints();
}

void RouteDef::AssignTo(AICharacter* character) {
    if (character) character->FollowPoints(this, points);
}

void RouteDef::FireOnExit() {
    if (hooks) hooks->Fire(OnExitEvent);
}

void RouteDef::BuildPoints() {
    points.clear();
    if (routePoints.size() < 2) return;
    for (size_t b = 0; b + 1 < routePoints.size(); ++b) {
        // A leg's start drops to height 0 when the probe misses, while its end keeps the entity's
        // own height. Both ends are added here whether or not the walk between them arrives.
        points.push_back(OnGround(PositionOf(*routePoints[b]), 0.0f));
        WalkBetween(routePoints[b], routePoints[b + 1]);
        points.push_back(OnGround(*routePoints[b + 1]));
    }
    // Legs overlap at their ends, and a direct link adds its two nodes again: A to B yields A, A,
    // B, B, which shrinks to A, B where the ground is hit. After an erase i stays put, so that the
    // survivor is compared with its new neighbour.
    for (size_t i = 0; i + 1 < points.size();) {
        if (SamePoint(points[i], points[i + 1]))
            points.erase(points.begin() + ptrdiff_t(i));
        else
            ++i;
    }
}

void RouteDef::WalkBetween(const PathRoadIntersection* from, const PathRoadIntersection* goal) {
    const PathNode* current = from;
    const Entity* previous = nullptr;
    // Level data may send the walk round in circles: it ends at a node it has passed, and after
    // as many hops as the level has objects.
    std::unordered_set<const PathNode*> passed{current};
    LevelScene* scene = LevelScene::GetCurrent();
    // Without a scene the limit is 0, which still allows one hop.
    const size_t maxHops = scene ? scene->entities.GetCount() : 0;
    for (size_t hop = 0; current && hop <= maxHops; ++hop) {
        // The search is repeated at each node and only its first link is used. Passing previous
        // keeps it from turning straight back, unless goal itself lies there.
        const PathLink* link = current->FindRoute(goal, previous);
        if (link == nullptr) return;
        if (link->points.empty()) {
            points.push_back(OnGround(*link->from));
            points.push_back(OnGround(*link->to));
        } else {
            // A chain adds its inner points only, so an intersection between two chained roads
            // leaves no point of its own.
            for (const PolyLine* inner : link->points) points.push_back(OnGround(*inner));
        }
        if (link->to == goal) return;
        previous = current;
        current = AsPathNode(link->to);
        if (current && !passed.insert(current).second) return;
    }
}

// A level of road intersections, street corners, chain points, waits, routes, covers and
// colliders made from the input and loaded whole through the World: links, route points,
// "Edges", "WayPoints" and collider settings as hostile as the input makes them. Each object is
// a type byte, an id byte, an x byte and a count byte followed by that many value bytes (link
// ids, a cover's values, or a collider's settings in the order of ColliderSettings).
// After loading, the path queries run between the nodes and the cover routes between way
// points, and convoys of three set out between node pairs and travel as numbers; all of it
// must end.
#include "game/ai/paths/GroupManager.h"
#include "game/ai/paths/PathNetwork.h"
#include "game/ai/paths/PathNode.h"
#include "game/characters/VehicleDef.h"
#include "game/objects/Cover.h"
#include "game/objects/CoverWayPoint.h"
#include "tests/fuzz/FuzzLevel.h"
#include "tests/world/LevelFixture.h"
#include "world/World.h"

#include <limits>
#include <string>
#include <vector>

namespace {

constexpr int FloatProperty = 0, IntProperty = 2;
constexpr size_t MaxObjects = 48;
constexpr size_t MaxValues = 24;
constexpr int MaxSteps = 200;
constexpr size_t MaxConvoys = 16;
constexpr int32_t ConvoySize = 3;
constexpr int ConvoySteps = 100;
const char* const TypeNames[] = {
    "pathRoadIntersection", "pathUrban", "polyLine", "pathWait", "RouteDef", "cover",
    "AIWaypoint",           "collision"};
const char* const ColliderSettings[] = {
    "CollisionShape", "ImpactMaterial", "canClimb", "vehicle", "npc", "player", "camera"};
constexpr int TypeCount = int(std::size(TypeNames));
constexpr int RouteTypeId = 5, CoverTypeId = 6, ColliderTypeId = 8;

// A value byte as a cover value: small steps either side of 0, and a few that no level means.
float CoverValue(uint8_t byte) {
    switch (byte) {
    case 0xFD:
        return std::numeric_limits<float>::quiet_NaN();
    case 0xFE:
        return std::numeric_limits<float>::infinity();
    case 0xFF:
        return 1e30f;
    default:
        return float(int8_t(byte)) / 8.0f;
    }
}

std::vector<uint8_t> LevelOf(const uint8_t* data, size_t size) {
    LevelDesc level;
    level.strings.Index("");
    for (int t = 0; t < TypeCount; ++t)
        level.types.push_back({t + 1, level.strings.Index(TypeNames[t]), 0});
    const int32_t links = level.strings.Index("Links"),
                  routePoints = level.strings.Index("RoutePoints"),
                  edges = level.strings.Index("Edges"),
                  wayPoints = level.strings.Index("WayPoints");
    FolderRecordDesc folder;
    size_t at = 0;
    while (at + 4 <= size && folder.children.size() < MaxObjects) {
        const int32_t type = data[at] % TypeCount + 1;
        FolderChildDesc child;
        child.tag = 'e';
        child.typeId = type;
        child.entity.id = data[at + 1] % 64 + 1;
        child.entity.name = level.strings.Index("o" + std::to_string(folder.children.size()));
        child.entity.position[0] = float(int8_t(data[at + 2]));
        child.entity.position[1] = float(data[at + 2] % 7);
        child.entity.scale[0] = child.entity.scale[1] = float(data[at + 3] % 5 + 1);
        const size_t count = std::min<size_t>(data[at + 3] % (MaxValues + 1), size - at - 4);
        at += 4;
        std::vector<PropertyValueDesc> values, more;
        for (size_t i = 0; i < count; ++i, ++at) {
            if (type == CoverTypeId)
                (i % 2 ? more : values).push_back(FloatValue(CoverValue(data[at])));
            else if (type == ColliderTypeId)
                values.push_back(IntValue(data[at]));
            else
                values.push_back(IntValue(data[at] % 66));
        }
        if (type == CoverTypeId) {
            child.entity.properties = {Property(edges, FloatProperty, values),
                                       Property(wayPoints, FloatProperty, more)};
        } else if (type == ColliderTypeId) {
            // A shape other than a box names no mesh: the collider is left without collision.
            for (size_t i = 0; i < values.size() && i < std::size(ColliderSettings); ++i)
                child.entity.properties.push_back(Property(level.strings.Index(ColliderSettings[i]),
                                                           IntProperty,
                                                           {IntValue(int8_t(values[i].first))}));
        } else if (!values.empty()) {
            child.entity.properties = {
                Property(type == RouteTypeId ? routePoints : links, IntProperty, values)};
        }
        folder.children.push_back(child);
    }
    return WriteFuzzLevel(level, std::move(folder));
}

// The queries of play between every pair of nodes, and between way points of the covers.
void AskTheNetwork(World& world) {
    std::vector<PathNode*> nodes;
    for (Entity* entity : world.entities)
        if (IsPathNode(entity)) nodes.push_back(static_cast<PathNode*>(entity));
    std::vector<const Entity*> objects;
    std::vector<Vec3> points;
    for (PathNode* a : nodes)
        for (PathNode* b : nodes) {
            PathNetwork::FindPathNodes(a, b, objects);
            PathNetwork::FindPathPoints(PositionOf(*b), a, b, points);
            a->FindRoute(b, nullptr);
            PathNetwork::PickNextNode(b, a, objects);
        }
    std::vector<CoverWayPoint*> wayPoints;
    for (Cover* cover : Cover::coverList.Items())
        for (CoverWayPoint& point : cover->GetWayPoints()) wayPoints.push_back(&point);
    CoverWayPoint::Route route;
    for (size_t i = 0; i + 1 < wayPoints.size(); i += 3) {
        CoverWayPoint::FindPath(wayPoints[i], wayPoints.back(), route);
        CoverWayPoint::FindRouteBetweenCovers(wayPoints[i], wayPoints.back(), route);
    }
    // Convoys over whatever routes the nodes make, degenerate ones included.
    GroupManager* groups = world.GetGroupManager();
    if (!groups) return;
    VehicleDef horse;
    size_t made = 0;
    for (size_t i = 0; i < nodes.size() && made < MaxConvoys; ++i, ++made)
        for (int32_t a = 0; a < ConvoySize; ++a)
            groups->AddMember(nodes[i], nodes[(i * 7 + 1) % nodes.size()], nullptr, &horse, a, 0,
                              nullptr);
    for (int i = 0; i < ConvoySteps; ++i) groups->Update();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzLevelFolder level(LevelOf(data, size));
    if (!level.Entered()) return 0;
    {
        World world;
        world.LoadLevel(FuzzLevelPath);
        world.Init();
        for (int i = 0; i < MaxSteps && !world.InitLevelStep(); ++i) {
        }
        for (int i = 0; i < MaxSteps && !world.FinishLevelStep(); ++i) {
        }
        AskTheNetwork(world);
    }
    return 0;
}

#include "game/ai/paths/AIWaypoint.h"

#include "game/objects/NPCSpawnArea.h"

namespace {

// The best distance a search starts from: 10,000 units, squared.
constexpr float FarSquaredDistance = 1e8f;

} // namespace

AIWaypoint* AIWaypoint::FindNearest(const Vec3& point, float radius) {
    float best = FarSquaredDistance;
    AIWaypoint* nearest = nullptr;
    for (AIWaypoint* waypoint : waypoints.Items()) {
        Vec3 p = PositionOf(*waypoint);
        float dx = p.x - point.x, dy = p.y - point.y, dz = p.z - point.z;
        float d = dx * dx + dy * dy + dz * dz;
        if (radius * radius >= d && d < best) {
            best = d;
            nearest = waypoint;
        }
    }
    return nearest;
}

Entity* AIWaypoint::NotifyOccupant() {
    // Only a spawn area takes waypoints back; any other occupant is left alone.
    if (auto* area = dynamic_cast<NPCSpawnArea*>(occupant)) area->ReleaseWaypoint(GetId());
    return occupant;
}

/*
 * Builds the ring of points that bounds an area and tells whether a spot lies inside such a ring.
 * A named collision mesh that loads supplies the whole ring; otherwise the area's chain of links
 * is walked, one grounded point for each object met. The test joins the last point to the first,
 * so the chain does not repeat its start.
 */
#include "game/ai/population/AreaOutline.h"

#include "engine/core/PooledString.h"
#include "game/ai/paths/PolyLine.h"
#include "scene/collision/CollisionGeometry.h"
#include "scene/collision/CollisionGeometryCache.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// A counted edge whose ends are closer than this in x has no usable slope.
constexpr float VerticalEdgeEpsilon = 0.000001f;

} // namespace

bool PointInOutline(const std::vector<Vec3>& points, float x, float y) {
    const size_t n = points.size();
    bool inside = false;
    for (size_t i = 0; i < n; ++i) {
        const Vec3& a = points[i];
        const Vec3& b = points[(i + 1) % n];
        // The half-open range counts a corner shared by two edges once: for x = 2, an edge from 0
        // to 2 counts and one from 2 to 5 does not. An exactly vertical edge never passes.
        if (!(std::min(a.x, b.x) < x && x <= std::max(a.x, b.x))) continue;
        if (y >= a.y && y > b.y) continue;
        if (std::fabs(b.x - a.x) < VerticalEdgeEpsilon) return false;
        const float slope = (b.y - a.y) / (b.x - a.x);
        // For an edge from (0, 0) to (4, 4) and the spot (2, 1), the line is at height 2, so the
        // edge lies above the spot and flips the answer.
        if (y <= a.y + slope * (x - a.x)) inside = !inside;
    }
    return inside;
}

OutlineSource BuildAreaOutline(const PolyLine& area, const PooledString& meshName,
                               std::vector<Vec3>& out) {
    out.clear();
    if (meshName.Length() > 0) {
        CollisionGeometryCache* cache = CollisionGeometryCache::GetInstance();
        if (CollisionGeometry* mesh = cache->Load(meshName)) {
            mesh->BuildOutline(out);
            cache->Release(mesh);
            return OutlineSource::Mesh;
        }
    }
    World* world = World::GetInstance();
    auto grounded = [world](const Entity& point) {
        Vec3 p = PositionOf(point);
        if (world) world->ProbeGroundHeight(p.x, p.y, p.z);
        return p;
    };
    out.push_back(grounded(area));
    std::unordered_set<const Entity*> seen{&area};
    // The area stands in as its own predecessor, because GetNextPoint answers null when given
    // null.
    const Entity* previous = &area;
    const PolyLine* current = &area;
    for (;;) {
        Entity* next = current->GetNextPoint(previous);
        // Closing the ring and turning back at a dead end both stop here. In a chain A, B, C where
        // C links only to B, C answers B and the outline keeps three points.
        if (next == nullptr || next == &area || next == previous) break;
        if (!seen.insert(next).second) break;
        out.push_back(grounded(*next));
        auto* point = dynamic_cast<const PolyLine*>(next);
        // An object that is no PolyLine has no links to follow, but it stays in the outline as the
        // last point.
        if (point == nullptr) break;
        previous = current;
        current = point;
    }
    return OutlineSource::Chain;
}

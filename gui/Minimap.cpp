/*
 * Stores the minimap's route target and points, and removes icons from its array.
 */
#include "gui/Minimap.h"

#include <cstddef>

// Least forms until the minimap draws its routes.
void Minimap::SetMapRouteTarget(const Vec3& p) {
    mapRouteTarget = p;
    mapRoute.lastStartNode = nullptr;
}

void Minimap::SetRoutePoints(const std::vector<Vec3>& points) {
    if (&points != &mapRoute.points) mapRoute.points = points;
}

void Minimap::FindNearestRoutePoint() {}

void Minimap::UpdateRoutes() {}

void Minimap::RemoveIcon(const Entity* e) {
    for (int32_t i = 0; i < iconCount; ++i) {
        if (icons[size_t(i)].owner != e) continue;
        // With 5 icons and a match at 1, entries 2 to 4 move to 1 to 3 and the count becomes 4.
        for (int32_t j = i + 1; j < iconCount; ++j) icons[size_t(j - 1)] = icons[size_t(j)];
        --iconCount;
        return;
    }
}

#pragma once
// The HUD's map of the player's surroundings. The player controller creates it, which makes it
// the minimap; the pointer is cleared when it goes. Drawing comes with the HUD code; the
// per-update counter paces the map's work over the steps of play.
#include "engine/core/InstanceHolder.h"

#include "engine/core/Vec3.h"

#include <cstdint>
#include <vector>

class Entity;
class PathNode;

class Minimap : public InstanceHolder<Minimap> {
public:
    // One step of play with the HUD up.
    void Update() { ++updateCounter; }
    // Steps without the HUD, and a level's progress read, start the count again.
    void ResetUpdateCounter() { updateCounter = 0; }
    int32_t GetUpdateCounter() const { return updateCounter; }
    // No quest route is shown.
    void ClearQuestRoute() {
        questRouteTargetNode = nullptr;
        questRoutePoints.clear();
        questRouteActive = false;
    }

    // The quest route leads to p.
    void SetRouteTarget(const Vec3& p) {
        questRouteTarget = p;
        questRouteActive = true;
    }
    // The route the world map set.
    void ClearMapRoute() {
        mapRouteTargetNode = nullptr;
        mapRoutePoints.clear();
    }
    bool HasMapRouteTarget() const { return mapRouteTargetNode != nullptr; }
    // A fast ride asks the map to zoom out for the step; whoever draws the map clears it.
    void RequestZoomOut() { zoomOutRequested = true; }

    Vec3 questRouteTarget;
    Entity* questRouteTargetNode = nullptr; // not owned
    std::vector<Vec3> questRoutePoints;
    // True from construction; SetRouteTarget sets it, ClearQuestRoute clears it.
    bool questRouteActive = true;
    Vec3 mapRouteTarget;
    const PathNode* mapRouteTargetNode = nullptr;
    std::vector<Vec3> mapRoutePoints;
    bool zoomOutRequested = false;

private:
    int32_t updateCounter = 0;
};

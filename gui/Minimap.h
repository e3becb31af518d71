#pragma once
// The HUD's circular map of the player's surroundings. The player controller creates it, which
// makes it the minimap; the pointer is cleared when it goes. Each step of play rebuilds its icon
// list and its two routes along the path network: the map route (set by the world map and by
// races) and the quest route (set by quests). The world map reads its icons and routes.
#include "engine/core/InstanceHolder.h"
#include "engine/core/Vec3.h"

#include <cstdint>
#include <vector>

class Entity;
class PathNode;
class RaceDef;

// One icon of the current step. iconFrame is a frame of the HUD sprite, or SelfPainted for an
// object that paints itself (painter).
struct MinimapIconEntry {
    static constexpr int32_t SelfPainted = -1;

    float distance = 0.0f; // ground-plane distance from the player
    float angle = 0.0f;    // bearing from the player
    int32_t iconFrame = SelfPainted;
    Entity* painter = nullptr;
    bool rotates = false;
    bool alwaysShown = false; // shown even beyond the cut-off distance
    float heading = 0.0f;     // radians, for rotating icons
    Entity* owner = nullptr;  // RemoveIcon searches by it
};

// A route along the path network from the node nearest the player toward a target.
struct MinimapRoute {
    struct Polar {
        float distance = 0.0f;
        float angle = 0.0f;
    };
    std::vector<Vec3> points;
    std::vector<Polar> polar; // one per point, from the player
    int32_t nearest = 0;      // the point nearest the player; never the last
    // The node nearest the player when the route was computed; null forces a recomputation.
    const PathNode* lastStartNode = nullptr;
};

class Minimap : public InstanceHolder<Minimap> {
public:
    static constexpr int32_t MaxIcons = 300;

    // One step of play with the HUD up.
    void Update() { ++updateCounter; }
    // Steps without the HUD, and a level's progress read, start the count again.
    void ResetUpdateCounter() { updateCounter = 0; }
    int32_t GetUpdateCounter() const { return updateCounter; }

    // The quest route leads to p.
    void SetRouteTarget(const Vec3& p) {
        questRouteTarget = p;
        questRoute.lastStartNode = nullptr;
        questRouteActive = true;
    }
    // No quest route is shown.
    void ClearQuestRoute() {
        questRouteTargetNode = nullptr;
        questRoute.points.clear();
        questRouteActive = false;
    }
    // The world map's route leads to p.
    void SetMapRouteTarget(const Vec3& p);
    // The route the world map set.
    void ClearMapRoute() {
        mapRouteTargetNode = nullptr;
        mapRoute.points.clear();
    }
    bool HasMapRouteTarget() const { return mapRouteTargetNode != nullptr; }
    // A race's circuit becomes the map route.
    void SetRoutePoints(const std::vector<Vec3>& points);
    // The map route's nearest point follows the player.
    void FindNearestRoutePoint();
    // The route step of Update; the world map calls it too.
    void UpdateRoutes();
    // Drops the first icon owned by e, keeping the others' order.
    void RemoveIcon(const Entity* e);
    // A fast ride asks the map to zoom out for the step; every update clears it.
    void RequestZoomOut() { zoomRequest = true; }

    bool zoomRequest = false;
    float zoomBlend = 0.0f;
    const PathNode* mapRouteTargetNode = nullptr;
    Vec3 mapRouteTarget;
    MinimapRoute mapRoute;
    // True from construction; SetRouteTarget sets it, ClearQuestRoute clears it.
    bool questRouteActive = true;
    const PathNode* questRouteTargetNode = nullptr;
    MinimapRoute questRoute;
    Vec3 questRouteTarget;
    std::vector<MinimapIconEntry> icons = std::vector<MinimapIconEntry>(MaxIcons);
    int32_t iconCount = 0;
    // The race shown, set by the race while it runs.
    const RaceDef* race = nullptr;
    // Packed 0xAARRGGBB; the quest route pulses between red and yellow.
    uint32_t questRouteColor = 0xFFFF0000u;

private:
    int32_t updateCounter = 0;
};

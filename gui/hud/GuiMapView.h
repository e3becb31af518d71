#pragma once
// The world map of the map menu, placed over its scroll panel: the level's map picture at a
// zoom, the markers of the places the player can go to (offered quests, active steps and ambush
// characters of running quests, level-exit triggers, map icons), race places, the route target
// and the player's arrow. A tap (a release over a marker of a touch that began inside the view)
// starts the marker's action. The map neither pans by finger nor sets routes by holding.
#include "engine/core/Vec3.h"
#include "gui/GuiElement.h"
#include "gui/TouchManager.h"

#include <memory>
#include <vector>

class Entity;
class MapMenu;
class Sprite;
class SpriteAnimPlayer;

struct MapMarker {
    enum : int32_t {
        QuestKind = 0,
        StepKind = 1,
        CampsiteKind = 2,
        TriggerKind = 3,
        MapIconKind = 4
    };
    float x = 0, y = 0;
    int32_t kind = QuestKind;
    Entity* object = nullptr;
};

// What the game above the map gives it; unset hooks answer no and do nothing.
struct MapViewHooks {
    bool (*tutorialMode)() = nullptr;
    // The campsite chosen on the map becomes the gameplay state's selected one.
    void (*selectCampsite)(Entity* campsite) = nullptr;
};

class GuiMapView : public GuiElement {
public:
    // Markers closer than this on both axes push each other apart to this distance.
    static constexpr float NeighbourRange = 35;
    static constexpr float MarkerSpacing = 45;
    // Half the side of a marker's tap box.
    static constexpr float TapReach = 20;
    // Frames of the marker sprite (the HUD layout's sprite of record 20, word 5, plus 1).
    static constexpr int32_t StepFrame = 16, RouteTargetFrame = 66, FirstRaceFrame = 67,
                             PlayerFrame = 206;
    static constexpr int32_t RaceFrames = 3;
    // Bank entry 1: the trigger marker's two frames, the campsite marker's frame and the arrow
    // animation.
    static constexpr int32_t CommonEntry = 1, TriggerFrameA = 70, TriggerFrameB = 71,
                             CampsiteFrame = 72, ArrowAnimation = 46;
    static constexpr int32_t CampsiteText = 645;
    static constexpr int32_t MinTripLevel = 3;

    static inline MapViewHooks hooks;

    explicit GuiMapView(const InterfaceLevel* layout = nullptr, int32_t recordIndex = RuntimeIndex);
    ~GuiMapView() override;

    void Init() override;
    void Update(int32_t dtMs, int32_t x, int32_t y) override;
    void Draw(int32_t x, int32_t y) override;
    void HandleTouch() override;
    void SetGeometry(float x, float y, float width, float height) override;
    float GetX() const override { return x; }
    float GetY() const override { return y; }

    void SetZoom(float z);
    void ZoomToFit();
    void CenterOnActiveQuest();
    void CenterHalfZoom();
    void BuildMarkers();
    // Appends a marker after pushing it and its close neighbours apart; kinds 3 and 4 are
    // separated twice.
    void AddMarker(int32_t kind, const Vec3& world, Entity* object);
    void AddMarkerAt(int32_t kind, float sx, float sy, Entity* object);
    void SeparateMarker(MapMarker& marker, bool nested);
    void DrawMarkers(int32_t ox, int32_t oy);
    void DrawRoute(int32_t ox, int32_t oy);
    // The screen position of a world point at the draw origin (ox, oy).
    float ScreenX(const Vec3& world, float ox = 0) const;
    float ScreenY(const Vec3& world, float oy = 0) const;

    // A departing object leaves the markers and the pressed marker of every map view.
    static void ForgetObject(const Entity* object);

    const std::vector<MapMarker>& GetMarkers() const { return markers; }
    float GetZoom() const { return zoom; }
    float GetPanX() const { return panX; }
    float GetPanY() const { return panY; }
    float GetMapWidth() const { return mapW; }
    float GetMapHeight() const { return mapH; }
    int32_t GetTouchState() const { return touchState; }
    Entity* GetPressedMarker() const { return pressedMarker; }
    void ClearPressedMarker() { pressedMarker = nullptr; }
    // A departing World takes every marker and the pressed one with it.
    static void ForgetAllObjects();

    MapMenu* owner = nullptr;
    uint32_t tint = 0xFFFFFFFFu;
    // Set by the tutorial's quest focus: the next CenterOnActiveQuest starts the quest it finds.
    bool routeRequest = false;
    bool routeActive = false;
    // The marker shown highlighted, -1 none: the map menu clears it before every draw. It is
    // apart from the pressed marker, which the draw shows enlarged.
    int32_t highlightedMarker = -1;

private:
    static Sprite* MapSprite();
    static Sprite* MarkerSprite();
    static float LevelWidth();
    // Rectangle 0 of the map sprite's frame 0; false (and zeros) without one.
    static bool MapRect(int32_t& rx, int32_t& ry, int32_t& rw, int32_t& rh);
    void FitPendingPan();
    void Tap(Entity* object);
    void DrawPlayer(float ox, float oy);

    float x = 0, y = 0;
    float frameOffsetX = 0, frameOffsetY = 0;
    float viewW = 0, viewH = 0;
    float zoom = 1;
    float panX = 0, panY = 0;
    float pendingPanX = 0, pendingPanY = 0;
    float mapW = 480, mapH = 320;
    int32_t touchState = 0;
    TouchManager::Slot* touchA = nullptr;
    int32_t touchAId = TouchManager::NoPointer;
    TouchManager::Slot* touchB = nullptr;
    Entity* pressedMarker = nullptr;
    std::unique_ptr<SpriteAnimPlayer> arrowPlayer;
    std::vector<MapMarker> markers;
};

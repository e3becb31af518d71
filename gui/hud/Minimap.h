#pragma once
// The HUD's circular map of the player's surroundings. The game makes it when a player
// controller is made and none exists; the pointer is cleared when it goes. Each step of play
// rebuilds its icon list and walks its two routes (the map routes it is the one instance of:
// the map route set by the world map and by races, the quest route set by quests). The world
// map reads its icons and routes.
#include "engine/core/InstanceHolder.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "game/objects/MapRoutes.h"

#include <array>
#include <cstdint>
#include <vector>

class Entity;
class GeometryBuffer;
class GlesSprite;
class Material;
class Quest;
class RenderItem;
class TextureBase;
struct MinimapScreenClass;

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

// What the icon of a character or a vehicle's rider depends on.
struct MinimapCharacterFacts {
    bool dead = false; // dead or dying
    int32_t specialIcon = 0;
    bool friendOfPlayer = false;
    bool hostile = false;
    bool offersQuest = false;
    bool questSkipsGiverMark = false;
};

// The HUD's view of the map routes, which it owns as their one instance.
class Minimap : public MapRoutes, public InstanceHolder<Minimap> {
public:
    using InstanceHolder<Minimap>::GetInstance;
    static constexpr int32_t MaxIcons = 300;
    static constexpr int32_t NoIcon = -1;
    // Frames of the HUD sprite.
    static constexpr int32_t DeadFrame = 31;
    static constexpr int32_t SpecialFrame = 149;
    static constexpr int32_t FriendFrame = 19;
    static constexpr int32_t QuestGiverFrame = 18;
    static constexpr int32_t HostileFrame = 17;
    static constexpr int32_t VehicleFrame = 20;
    static constexpr int32_t FriendRiderFrame = 146;
    static constexpr int32_t QuestRiderFrame = 145;
    static constexpr int32_t HostileRiderFrame = 144;
    static constexpr int32_t QuestStepFrame = 16;
    static constexpr int32_t MapRouteTargetFrame = 21;
    static constexpr int32_t FirstRacePlaceFrame = 67;
    static constexpr int32_t RacePlacesShown = 3;
    static constexpr int32_t PlantFrame = 229;
    // The HUD layout record that places the minimap.
    static constexpr int32_t HudRecord = 20;
    // Zoom moves by this per millisecond.
    static constexpr float ZoomPerMs = 0.001f;

    // Reads the HUD layout and the level's map where they exist; without them (or without a
    // renderer) the minimap keeps zero sizes and draws nothing.
    Minimap();
    ~Minimap();

    // One step of play with the HUD up, of the World's logic step (or stepMs).
    void Update();
    void Update(int32_t stepMs);
    // Steps without the HUD, and a level's progress read, start the count again.
    void ResetUpdateCounter() { updateCounter = 0; }
    int32_t GetUpdateCounter() const { return updateCounter; }

    // Drops the first icon owned by e, keeping the others' order.
    void RemoveIcon(const Entity* e) override;
    // An object leaves: every icon it owns or paints goes, and route nodes or the race it was.
    void ForgetObject(const Entity* e) override;
    // A fast ride asks the map to zoom out for the step; every update clears it.
    void RequestZoomOut() override { zoomRequest = true; }

    // Icons of this step; adds past MaxIcons are ignored.
    void AddIcon(const Vec3& position, const Vec3& player, int32_t frame, Entity* owner);
    void AddRotatingIcon(const Vec3& position, const Vec3& player, int32_t frame, float heading,
                         Entity* owner, bool alwaysShown);
    void AddSelfPaintedIcon(const Vec3& position, const Vec3& player, Entity* painter,
                            Entity* owner);

    // The frames by the facts; NoIcon for none.
    static int32_t NpcIconFrame(const MinimapCharacterFacts& npc);
    static int32_t VehicleIconFrame(bool vehicleDead, const MinimapCharacterFacts* rider);
    // Whether a quest giver gets no quest mark of its own on the minimap.
    static bool QuestSkipsGiverMark(const Quest& quest);
    // The heading about the vertical of a rotation, in [0, 2 pi).
    static float HeadingOf(const Quat& rotation);

    // Advances the quest route's pulse from red to yellow and back.
    void UpdateRouteColor(int32_t stepMs);
    // The same by the World's logic step (the world map's call).
    void UpdateRouteColor();
    // Paints the minimap on the HUD: frames, map, routes, icons, player arrow.
    void Draw();
    // Both routes on the world map: origin (x, y), scale world units per 2D unit.
    void DrawRoutesOnMap(float x, float y, float scale);

    // Where an icon lands on the HUD and how large, for view angle o.
    struct IconPlacement {
        bool shown = false;
        float x = 0.0f;
        float y = 0.0f;
        float scale = 0.0f;
    };
    IconPlacement PlaceIcon(const MinimapIconEntry& icon, float o) const;
    // The world radius shown.
    float ShownRadius() const { return (1.0f + zoomBlend) * minArea; }
    // The frame's swing offset (signed) for the view angle o of this draw.
    float FrameSwing(float o, int32_t stepMs);
    // One pass of a route's line list in pixels, offset by (dx, dy), for view angle o from the
    // player p toward the route's target; clamped to the screen class's box.
    void BuildRouteLines(std::vector<float>& vertices, const MapRoute& route, const Vec3& target,
                         const Vec3& p, float o, float dx, float dy);
    // The stage-0 matrix of the map for the player p and view angle o.
    std::array<float, 16> MapTextureMatrix(const Vec3& p, float o) const;
    // Render items submitted by the last Draw (map and route passes).
    int32_t drawSubmits = 0;

    bool zoomRequest = false;
    float zoomBlend = 0.0f;
    GlesSprite* hudSprite = nullptr;
    int32_t frame = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t centreX = 0;
    int32_t centreY = 0;
    float minArea = 0.0f;
    float maxArea = 0.0f;
    std::vector<MinimapIconEntry> icons = std::vector<MinimapIconEntry>(MaxIcons);
    int32_t iconCount = 0;
    // Packed 0xAARRGGBB; the quest route pulses between red and yellow.
    static constexpr uint32_t MapRouteColor = 0xFFFF0000u;
    static constexpr uint32_t QuestRouteColorA = 0xFFFF0000u;
    static constexpr uint32_t QuestRouteColorB = 0xFFFFFF00u;
    uint32_t questRouteColor = 0xFFFF0000u;
    float questRoutePhase = 0.0f;
    // The level's map texture placement.
    float mapOffsetX = 0.0f;
    float mapOffsetY = 0.0f;
    float mapTexWidth = 0.0f;
    float mapTexHeight = 0.0f;
    float unitsPerTexel = 0.0f;
    float levelWidth = 0.0f;

    // Whole-degree cosines and sines, 0 to 360.
    static inline std::array<float, 361> cosTable{};
    static inline std::array<float, 361> sinTable{};

private:
    void ReadHudLayout();
    void CreateRouteItems();
    void CreateMapQuad();
    void PlaceMapQuad();
    void AddCharacterIcons(const Vec3& player);
    void AddQuestIcons(const Vec3& player);
    void AddObjectIcons(const Vec3& player);
    MinimapIconEntry* NextEntry(const Vec3& position, const Vec3& player);

    int32_t updateCounter = 0;

public:
    // The render objects; null without a renderer.
    RenderItem* mapItem = nullptr;
    GeometryBuffer* mapGeometry = nullptr;
    Material* mapMaterial = nullptr;
    RenderItem* mapRouteItem = nullptr;
    GeometryBuffer* mapRouteGeometry = nullptr;
    Material* mapRouteMaterial = nullptr;
    RenderItem* questRouteItem = nullptr;
    GeometryBuffer* questRouteGeometry = nullptr;
    Material* questRouteMaterial = nullptr;
    TextureBase* maskTexture = nullptr;
    TextureBase* mapTexture = nullptr;

    // Pixels per 2D virtual unit of the viewport (480 units wide), worked out once.
    static constexpr float PixelsPerVirtualUnit = 0.0020833334f;
    float PixelFactor();
    // Moves the minimap (2D virtual units) and places its map quad again.
    void SetPlacement(int32_t x, int32_t y, int32_t w, int32_t h);
    // The viewport's screen class and pixel factor, where no renderer gives them.
    void SetScreen(const MinimapScreenClass* screenClass, float pixels) {
        screen = screenClass;
        pixelFactor = pixels;
    }

private:
    void SubmitRouteLines(RenderItem* item, const std::vector<float>& vertices, float lineWidth,
                          bool flushAfter);
    void DrawRoute(MapRoute& route, const Vec3& target, RenderItem* item, Material* material,
                   uint32_t colour, const Vec3& p, float o);
    void BuildMapRouteLines(std::vector<float>& vertices, const MapRoute& route, float x, float y,
                            float scale);

    float pixelFactor = 0.0f;
    // Drawing state: the frame swing after a sudden turn and the reused line vertices.
    bool drawnBefore = false;
    float previousViewAngle = 0.0f;
    float wobblePhase = 3.1415927f;
    float wobbleSign = 1.0f;
    std::vector<float> mapRouteVertices;
    std::vector<float> questRouteVertices;
    std::vector<float> mapRouteWorldMapVertices;
    std::vector<float> questRouteWorldMapVertices;
    const MinimapScreenClass* screen = nullptr;
    std::array<float, 16> mapQuadPositions{};
    std::array<float, 8> mapQuadTexCoords{};
};

#pragma once
// The level's own settings (type "leveldef"): its default fog, whether it is playable, the
// player's default vehicle, the sun and lens flare, the day and night ambient colours, the
// minimap, the default draw cutoff, the four player cameras and the default music. The newest
// one made is the current level definition; destroying any level definition leaves none
// current, so that nothing reads the settings of a level that is going.
#include "engine/core/PooledString.h"
#include "engine/core/Vec3.h"
#include "scene/graph/RenderScene.h"
#include "world/WorldObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class EntityScriptHooks;
class FogArea;
class LevelDef;
class MusicArray;

// Keeps the current level definition: set on construction, cleared by every destruction.
class CurrentLevelDef {
public:
    static LevelDef* Get() { return current; }

protected:
    explicit CurrentLevelDef(LevelDef* self) { current = self; }
    ~CurrentLevelDef() { current = nullptr; }

private:
    static inline LevelDef* current = nullptr;
};

class LevelDef : public WorldObject, public CurrentLevelDef {
public:
    static constexpr int32_t OnStartEvent = 6;
    // "LayerMap" value 0 names this sprite-bank entry, the first minimap image.
    static constexpr int32_t FirstMinimapSprite = 17;
    // The sprite-bank entry of the mini-game interface, loaded with the minimap.
    static constexpr int32_t MiniGameSprite = 8;
    static constexpr int32_t NoMinimapSprite = -1;

    explicit LevelDef(const LevelTypeDesc* typeRecord = nullptr);
    ~LevelDef() override;

    // The current level definition, or null.
    static LevelDef* GetCurrent() { return CurrentLevelDef::Get(); }

    // Reads every setting and applies the fog, ambient colour, cutoff, minimap and music; only
    // the first call does anything.
    void LoadProperties() override;
    void Update(uint32_t) override {}
    const PooledString* GetTypeName() const override;
    // The level's "OnStart" script event, fired when gameplay begins.
    void FireOnStart();
    // An object of the level is going: links to it become null.
    void ForgetObject(const Entity* object);

    bool IsLoaded() const { return loaded; }
    bool IsPlayable() const { return playable; }
    FogArea* GetFogArea() const { return fogArea; }
    void SetFogArea(FogArea* area) { fogArea = area; }
    Entity* GetDefaultVehicle() const { return defaultVehicle; }
    void SetDefaultVehicle(Entity* vehicle) { defaultVehicle = vehicle; }
    Entity* GetSun() const { return sun; }
    Entity* GetOutsideCamera() const { return outsideCamera; }
    Entity* GetOutsideCameraFar() const { return outsideCameraFar; }
    Entity* GetOutsideCameraOnIdle() const { return outsideCameraOnIdle; }
    Entity* GetInsideCamera() const { return insideCamera; }
    MusicArray* GetDefaultMusic() const { return defaultMusic; }
    uint32_t GetDayAmbient() const { return dayAmbient; }
    uint32_t GetNightAmbient() const { return nightAmbient; }
    float GetMiniMapMinArea() const { return miniMapMinArea; }
    float GetMiniMapMaxArea() const { return miniMapMaxArea; }
    float GetDefaultCutoff() const { return defaultCutoff; }
    float GetLevelWidth() const { return levelWidth; }
    const std::vector<int32_t>& GetLayerMapSprites() const { return layerMapSprites; }
    // The sprite-bank entry of the minimap image, or NoMinimapSprite.
    int32_t GetMiniMapSprite() const { return miniMapSprite; }
    int32_t GetDetailMapMaterial(int n) const { return n >= 1 && n <= 3 ? detailMaps[n - 1] : 0; }
    bool HasLensFlare() const { return lensFlare; }
    bool OverridesPosition() const { return overridePosition; }
    const Vec3& GetLensFlarePos() const { return lensFlarePos; }
    bool HasHaze() const { return haze; }
    EntityScriptHooks* GetScriptHooks() const { return scriptHooks.get(); }

    // The player's cameras: outside, its far blend partner, outside with the weapon drawn, and
    // inside (loading links them; a stand-in level definition sets them).
    void SetPlayerCameras(Entity* outside, Entity* outsideFar, Entity* outsideOnIdle,
                          Entity* inside) {
        outsideCamera = outside;
        outsideCameraFar = outsideFar;
        outsideCameraOnIdle = outsideOnIdle;
        insideCamera = inside;
    }

    // "IsPlayable"; a test's stand-in level definition sets it.
    bool playable = false;

    // 0 to 1 components as an opaque ARGB word, each times 255 truncated to 8 bits.
    static uint32_t ColorWord(const Vec3& rgb);

private:
    void ChooseMinimap();
    void LoadMinimap();

    bool loaded = false;
    std::unique_ptr<EntityScriptHooks> scriptHooks;
    float miniMapMinArea = 0.0f;
    float miniMapMaxArea = 0.0f;
    // The draw cutoff of models whose LOD cutoff asks for the level's ("DefaultCutoff").
    float defaultCutoff = RenderScene::DefaultCullDistance;
    Entity* outsideCamera = nullptr; // not owned, nor the other links
    Entity* outsideCameraFar = nullptr;
    Entity* outsideCameraOnIdle = nullptr;
    Entity* insideCamera = nullptr;
    Entity* sun = nullptr;
    uint32_t dayAmbient = 0;
    uint32_t nightAmbient = 0;
    Entity* defaultVehicle = nullptr;
    int32_t detailMaps[3] = {};
    MusicArray* defaultMusic = nullptr;
    std::vector<int32_t> layerMapSprites;
    int32_t miniMapSprite = NoMinimapSprite;
    float levelWidth = 0.0f;
    FogArea* fogArea = nullptr;
    bool lensFlare = false;
    bool overridePosition = false;
    Vec3 lensFlarePos;
    bool haze = false;
};

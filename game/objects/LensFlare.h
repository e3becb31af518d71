#pragma once
// The level's lens flare and the game's day flag. By day the flare draws six additive quads on
// the line from the sun's screen position through the screen centre, growing as the camera
// looks into the sun and fading in and out as the sun shows or hides. SetDaytime switches the
// time of day for the sun, the point lights and the ambient map. Constructing it makes it the
// lens flare, whose day flag the world's objects read; the pointer is cleared when it goes.
#include "engine/core/InstanceHolder.h"
#include "engine/core/Vec3.h"

#include <array>
#include <cstdint>

class LevelDef;
class Entity;
class ModelInstance;
class ShaderParamValue;
class TextureBase;

class LensFlare : public InstanceHolder<LensFlare> {
public:
    static constexpr int ElementCount = 7;
    // Where each element sits between the sun (1) and the screen centre (0).
    static constexpr std::array<float, ElementCount> Placements = {
        1.0f, 0.6666667f, 0.3333333f, 0.125f, -0.5f, -0.25f, -0.1818182f};
    static constexpr float FadeStep = 0.1f;
    static constexpr float FadeMax = 0.7f;

    // What the level definition says about the sun and its flare.
    struct LevelLook {
        bool shown = false;            // "LensFlare"
        bool overridePosition = false; // "OverridePosition": the sun at position, not a light
        Vec3 position;                 // "LensFlarePos"
        uint32_t dayAmbient = 0;       // "DayAmbient" as ARGB
        uint32_t nightAmbient = 0;     // "NightAmbient" as ARGB
    };

    // By day with fade 0: reads the current level definition's look and loads the flare.
    LensFlare();
    // Takes the elements out of the scene and destroys them.
    ~LensFlare();

    // Loads the texture, the technique's material and the seven element models; a technique
    // without one of the flare's parameters, or a missing element, leaves that part undrawn.
    void Load();
    void ReadLevelLook(const LevelDef& level);

    bool IsDay() const { return day; }
    // Switches the time of day: the sun's ambient colour, the scene's point lights and the
    // current ambient map follow. Setting the flag it already has changes nothing.
    void SetDaytime(bool isDay);

    // Per logic step: nothing to do.
    void Update() {}
    // Per frame, after the scene, the particles and the trails.
    void Render();
    uint32_t GetRenderCount() const { return renderCount; }
    float GetFade() const { return fade; }

    LevelLook look;
    std::array<ModelInstance*, ElementCount> elements{};
    std::array<ShaderParamValue*, ElementCount> shiftParams{};
    std::array<ShaderParamValue*, ElementCount> scaleParams{};
    std::array<ShaderParamValue*, ElementCount> opacityParams{};

private:
    void ReleaseElements();
    // The sun's world position: the override or the scene's first light; false with neither.
    bool FindSun(Vec3& sun) const;

    bool day = true;
    TextureBase* texture = nullptr; // a use of the texture manager's, not released here
    float fade = 0.0f;
    float aspectRatio = 0.0f; // read from the camera at the first drawn frame
    uint32_t renderCount = 0;
};

#pragma once
// The string table of the level settings fuzz target and its seeds: the keys the level
// definition, material and render-pass definitions, map icons, markers and LOD cut-offs read,
// at the indices their position gives (index 0 is the empty text), and the object ids the
// target places for links to resolve to.
#include <cstdint>
#include <iterator>

namespace level_settings {

inline const char* const Keys[] = {
    "",
    "fog",
    "IsPlayable",
    "DefaultVehicle",
    "Sun",
    "Haze",
    "LensFlare",
    "OverridePosition",
    "LensFlarePos",
    "DayAmbient",
    "NightAmbient",
    "MiniMap_MinArea",
    "MiniMap_MaxArea",
    "DefaultCutoff",
    "outsideCamera",
    "outsideCameraFar",
    "outsideCameraOnIdle",
    "insideCamera",
    "DetailMap1Material",
    "DetailMap2Material",
    "DetailMap3Material",
    "DefaultBGMMusic",
    "LayerMap",
    "LevelWidth",
    "Shader",
    "Passes",
    "Values",
    "Vec2Values",
    "Vec3Values",
    "Vec4Values",
    "Textures",
    "Blending",
    "DoubleFace",
    "Shininess",
    "unused",
    "- None -",
    "Additive",
    "MinimapIcon",
    "LOD2",
    "LOD3",
    "LOD4",
    "Cutoff",
    "renderpass",
    "colour.xml",
};
constexpr int32_t KeyCount = int32_t(std::size(Keys));

inline int32_t IndexOf(const char* key) {
    for (int32_t i = 0; i < KeyCount; ++i) {
        const char* a = Keys[i];
        const char* b = key;
        while (*a && *a == *b) ++a, ++b;
        if (*a == *b) return i;
    }
    return 0;
}

// The type record id of "renderpass", for embedded passes.
constexpr int32_t RenderPassTypeId = 1;
// Placed objects: a fog area, a music array and a plain object.
constexpr int32_t FogAreaId = 1;
constexpr int32_t MusicArrayId = 2;
constexpr int32_t PlainObjectId = 3;

} // namespace level_settings

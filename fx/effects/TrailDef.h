#pragma once
// The definition of a ribbon trail (type "TrailDef"): its material, the colours of its two
// edges, how fast the colours decay and the ribbon shortens, and how long its ends fade.
#include "world/Entity.h"

#include <cstdint>

class Material;
class MaterialSource;

class TrailDef : public Entity {
public:
    // A colour decays by fade / 65536 per update; 65536 zeroes it at once.
    static constexpr int32_t FullFade = 65536;

    explicit TrailDef(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}

    void LoadProperties() override;

    // The material that draws the ribbon, or null.
    const Material* GetMaterial() const;

    // Packs three channel values (each truncated, then clamped to 0..255) as 0x00RRGGBB.
    static uint32_t PackColor(float red, float green, float blue);
    // A fade speed per update as 1/65536 steps, clamped to 0..FullFade.
    static int32_t FadeSteps(float speed);

    const MaterialSource* materialDef = nullptr; // not owned
    int32_t materialId = 0;
    uint32_t color1 = 0; // first edge, 0x00RRGGBB
    uint32_t color2 = 0; // second edge
    int32_t redFade = 0;
    int32_t greenFade = 0;
    int32_t blueFade = 0;
    float lengthReductionSpeed = 0.0f; // world units per second
    float tailFadeLength = 0.0f;
    float headFadeLength = 0.0f;
    bool textureLoop = false;
    float loopLength = 0.0f;
};

#pragma once
// The concrete sprite: each module paint becomes a textured, tinted quad in the shared 2D batch,
// drawn when the sprite that owns the batch changes, its blend mode changes or the frame ends.
#include "gui/Sprite.h"

class GlesSprite : public Sprite {
public:
    // Blend modes: 0 (and any other value) alpha, 1 and 2 additive, 3 multiply.
    static constexpr int32_t BlendMultiply = 3;
    static constexpr float FullResolution = 1.0f;
    static constexpr float LowResolution = 0.5f;
    // Glyphs drawn taller by this many pixels while the tall-glyph flag is on.
    static constexpr float TallGlyphExtra = 3.0f;

    GlesSprite();
    ~GlesSprite() override;

    void PaintModule(int32_t module, int32_t x, int32_t y, uint32_t flags) override;
    void PaintModuleF(int32_t module, float x, float y, uint32_t flags) override;
    void BeginPaint() override;
    void Flush() override;
    void SetScale(float x, float y, float z) override;
    void SetRotation(float x, float y, float z);
    void SetRotationVec(const float* xyz);
    void SetBlendMode(int32_t mode) { blendMode = mode; }

    // Appends a texture (use counted); false when all 16 slots are taken.
    bool AddTexture(TextureBase* texture, bool full);
    // Unloads the GPU data of each texture; they stay bound.
    void ReleaseTextures();

    int32_t GetVertexCount() const { return vertexCount; }
    float GetTexCoordMultiplier() const { return texCoordMultiplier; }
    // Font sprites have their own low-resolution frames, so they sample at 1.0 either way.
    void SetTexCoordMultiplier(float multiplier) { texCoordMultiplier = multiplier; }
    static GlesSprite* GetActive() { return active; }
    // Set by the text drawing around glyphs of the tall fonts.
    static bool tallGlyphs;

private:
    struct Quad {
        float x, y, w, h;
        float s0, t0, s1, t1;
    };
    bool Clip(Quad& q, uint32_t flags) const;
    void WriteQuad(const Quad& q, uint32_t flags);

    bool hasRotation = false;
    float rotation[3] = {0, 0, 0};
    int32_t blendMode = 0;
    int32_t queuedBlendMode = 0;
    int32_t vertexCount = 0;
    float texCoordMultiplier = FullResolution;
    float unitScaleX = 1;
    float unitScaleY = 1;

    static GlesSprite* active;
    static uint32_t lastFrameId;
};

// Loading into a slot (a sprite-bank entry): the device-specific name, "_low" when not full,
// then the plain name. LoadSpriteFile returns false and leaves the slot empty when neither file
// opens or the file is refused; LoadSpriteTexture returns false when no texture loads (nothing
// is appended).
bool LoadSpriteFile(GlesSprite** slot, const char* name, bool full);
bool LoadSpriteTexture(GlesSprite** slot, const char* name, bool full);
void ReleaseSpriteTextures(GlesSprite** slot);

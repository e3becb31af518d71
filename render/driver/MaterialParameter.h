#pragma once
// One sampler binding of a material's pass: the texture (a counted use), an optional texture
// matrix and the sampling settings the draw path copies into the texture before binding it.
// Copies take everything but the name: a copy-constructed binding starts unnamed, an assigned
// one keeps its own name.
#include "engine/core/PooledString.h"

#include <cstdint>
#include <memory>

class TextureBase;

struct MaterialParameter {
    MaterialParameter();
    MaterialParameter(const MaterialParameter& other);
    MaterialParameter& operator=(const MaterialParameter& other);
    // Drops the texture's use.
    ~MaterialParameter();

    // Stores the texture with one use counted on it, dropping the previous one's.
    void SetTexture(TextureBase* newTexture);
    // A texture matrix (16 floats, copied), or null for none (the identity).
    void SetTextureMatrix(const float* matrix);
    // Forgets the texture without touching its use count (for copies that never counted it).
    void ForgetTexture() { texture = nullptr; }

    PooledString name;
    TextureBase* texture = nullptr;
    std::unique_ptr<float[]> textureMatrix; // 16 floats, or null
    int32_t wrapS = 0;
    int32_t wrapT = 0;
    float value = 1.0f;
    int32_t filter = 17; // set from the renderer's default filter mode at creation
    bool mipmaps = true;
};

#pragma once
// A texture of a given size without texels, counted as loaded: enough for the texture
// coordinates of sprites and quads without a GPU upload. Counts its unloads.
#include "render/effects/TextureBase.h"

#include <cstdint>
#include <string>

class SizedTexture : public TextureBase {
public:
    SizedTexture(uint32_t width, uint32_t height) {
        SetSize({width, height});
        loaded = true;
    }
    bool SetStream(Stream*) override { return false; }
    int32_t Load() override { return 0; }
    void Unload() override { ++unloads; }
    uint32_t CreateRenderTexture(const PooledString&, const std::string&,
                                 const TextureSize&) override {
        return 0;
    }
    uint32_t CreateDepthTexture(const PooledString&, const std::string&,
                                const TextureSize&) override {
        return 0;
    }

    int32_t unloads = 0;
};

#pragma once
// The abstract texture: what the engine knows of one texture's source file (sizes, mip levels,
// the level of detail it reports), its sampler settings and its use statistics. The OpenGL ES
// 2.0 class is Texture; render targets make empty textures to draw into through the two create
// operations.
#include "engine/core/Resource.h"

#include <cstdint>
#include <string>

struct TextureSize {
    uint32_t width = 0;
    uint32_t height = 0;
};

class TextureBase : public Resource {
public:
    // Wrap indices: 0 repeat, 1 to 3 clamp to edge, 4 mirrored repeat.
    static constexpr int32_t WrapRepeat = 0;
    static constexpr int32_t WrapClamp = 1;
    static constexpr int32_t WrapMirrored = 4;
    // Filter codes: 0 nearest, 17 bilinear (nearest mip level), any other value trilinear.
    static constexpr int32_t FilterNearest = 0;
    static constexpr int32_t FilterBilinear = 17;
    static constexpr int32_t NoRequestedLod = 999;
    static constexpr float UnusedViewDist = 100000000.0f;
    static constexpr float FrameViewDist = 999999.0f;

    TextureBase() = default;
    TextureBase(const TextureBase&) = delete;
    TextureBase& operator=(const TextureBase&) = delete;

    virtual uint32_t CreateRenderTexture(const PooledString& name, const std::string& format,
                                         const TextureSize& size) = 0;
    virtual uint32_t CreateDepthTexture(const PooledString& name, const std::string& format,
                                        const TextureSize& size) = 0;
    virtual uint32_t GetMemorySize() const { return 0; }
    // Exchanges everything but the use statistics (UseCount, LastUsed, MinViewDist).
    virtual void SwapContents(TextureBase* other);
    // Stamps LastUsed with the renderer's frame; the first bind of a frame resets MinViewDist.
    virtual void Bind(int unit);

    // The next Load runs on the worker thread in its own context: it binds without the GPU
    // state cache, which belongs to the renderer thread, and records the given context
    // generation for the name it makes.
    virtual void PrepareWorkerUpload(uint32_t) {}

    void InitLod(int32_t lod) { currentLod = requestedLod = lod; }
    void SetRequestedLod(int32_t lod) { requestedLod = lod; }

    bool IsLoaded() const { return loaded; }
    bool HasSource() const { return hasSource; }
    bool HasMips() const { return hasMips; }
    bool IsCube() const { return cube; }
    bool HasAlpha() const { return hasAlpha; }
    int32_t GetCurrentLod() const { return currentLod; }
    int32_t GetRequestedLod() const { return requestedLod; }
    const TextureSize& GetSize() const { return size; }
    const TextureSize& GetInitialSize() const { return initialSize; }
    float GetInverseWidth() const { return inverseWidth; }
    float GetInverseHeight() const { return inverseHeight; }

    // Users count themselves; the texture manager reads the count.
    int32_t useCount = 0;
    int32_t wrapS = WrapClamp;
    int32_t wrapT = WrapClamp;
    int32_t filter = FilterBilinear;
    bool mipmapping = true;
    uint32_t lastUsed = 0;
    float minViewDist = UnusedViewDist;

protected:
    // Size from InitialSize at the current LOD: halved min(mip count, lod) times, the counts
    // compared unsigned, never more than a 32-bit value holds.
    void SetLodSize(uint32_t mipCount);
    void SetSize(const TextureSize& value);

    bool loaded = false;
    bool hasSource = false;
    bool hasMips = false;
    bool cube = false;
    bool hasAlpha = false;
    int32_t currentLod = 0;
    int32_t requestedLod = NoRequestedLod;
    TextureSize size;
    float inverseWidth = 0.0f;
    float inverseHeight = 0.0f;
    TextureSize initialSize;
};

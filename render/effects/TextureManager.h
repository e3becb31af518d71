#pragma once
// The texture manager: every loaded texture, the pending loads and uploads, and the level of
// detail rules. Created on first use. This form keeps the settings and answers that no work is
// pending; the textures come with the texture classes.
#include "engine/core/LazyInstance.h"
#include <cstdint>

class TextureManager {
public:
    static TextureManager* GetInstance() { return instance.Get(); }
    static void Destroy() { instance.Destroy(); }
    static TextureManager* PeekInstance() { return instance.Peek(); }

    // One step of pending texture work; 1 when nothing is left.
    int32_t ReloadStep(int32_t, int32_t) { return 1; }
    void SetDeferredUpload(bool on) { deferredUpload = on; }
    void SetUnloadLod(int32_t lod) { unloadLod = lod; }
    void UnloadAll() { ++unloadAllCount; }
    // Unloads the textures not used during the given number of frames.
    void UnloadUnused(int32_t frames) {
        lastUnusedFrames = frames;
        ++unloadUnusedCount;
    }

    bool IsDeferredUpload() const { return deferredUpload; }
    int32_t GetUnloadLod() const { return unloadLod; }
    int32_t GetUnloadUnusedCount() const { return unloadUnusedCount; }
    int32_t GetLastUnusedFrames() const { return lastUnusedFrames; }
    int32_t GetUnloadAllCount() const { return unloadAllCount; }

    int32_t defaultLod = 0;
    int32_t streamingBaseLod = 0;
    uint8_t streamingEnabled = 1;

private:
    TextureManager() = default;
    ~TextureManager() = default;

    friend class LazyInstance<TextureManager>;
    static LazyInstance<TextureManager> instance;

    bool deferredUpload = false;
    int32_t unloadLod = 0;
    int32_t unloadUnusedCount = 0;
    int32_t lastUnusedFrames = 0;
    int32_t unloadAllCount = 0;
};

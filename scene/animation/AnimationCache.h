#pragma once
// The animations by file name, each loaded once and kept until Clear; a name whose file does
// not open is remembered as missing. Names compare as pooled strings do, in any letter case.
// Users keep the raw pointer GetAnimation gives: the cache keeps the animation alive.
#include "engine/core/LazyInstance.h"
#include "engine/core/PooledString.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

class Animation;

class AnimationCache {
public:
    static AnimationCache* GetInstance() { return instance.Get(); }
    static void Destroy() { instance.Destroy(); }
    static AnimationCache* PeekInstance() { return instance.Peek(); }

    // The cached animation, or the one the file of that name loads (a file that fails to load
    // is kept as an empty animation); null for an empty name or a missing file.
    Animation* GetAnimation(const PooledString& name);
    bool IsCached(const PooledString& name) const { return animations.count(name) != 0; }

    // Drops the keys of every animation; each reloads from its stream when next sampled.
    void UnloadAll();
    void Clear() { animations.clear(); }
    int32_t GetUnloadCount() const { return unloadCount; }

private:
    AnimationCache() = default;
    ~AnimationCache() = default;

    friend class LazyInstance<AnimationCache>;
    static LazyInstance<AnimationCache> instance;

    std::unordered_map<PooledString, std::shared_ptr<Animation>, PooledStringHash> animations;
    int32_t unloadCount = 0;
};

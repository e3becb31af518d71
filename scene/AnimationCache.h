#pragma once
// The animations by name. Created on first use; a memory purge unloads every animation held,
// which load again on use.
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

    // The cached animation, or the one the name loads; a name that loads nothing is cached as
    // null. Until the animation reader exists every name loads nothing.
    std::shared_ptr<Animation> GetAnimation(const PooledString& name);
    bool IsCached(const PooledString& name) const { return animations.count(name) != 0; }

    void UnloadAll() { ++unloadCount; }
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

#pragma once
// The animations by name. Created on first use; a memory purge unloads every animation held,
// which load again on use.
#include <cstdint>

class AnimationCache {
public:
    static AnimationCache* GetInstance();
    static void Destroy();
    static AnimationCache* PeekInstance() { return instance; }

    void UnloadAll() { ++unloadCount; }
    void Clear() {}
    int32_t GetUnloadCount() const { return unloadCount; }

private:
    AnimationCache() = default;
    ~AnimationCache() = default;

    static AnimationCache* instance;

    int32_t unloadCount = 0;
};

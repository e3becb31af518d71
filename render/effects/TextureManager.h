#pragma once
// The texture cache: textures by interned name, created on the first request, unloaded when no
// longer drawn and loaded again on their next bind. Names that failed to load stay in the cache
// as empty entries, so a missing file costs one probe per run. Created on first use; used on the
// renderer thread only, without a lock.
#include "engine/core/LazyInstance.h"
#include "engine/core/PooledString.h"

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

class TextureBase;
class TextureLodTask;
class WritableStream;

class TextureManager {
public:
    static TextureManager* GetInstance() { return instance.Get(); }
    static void Destroy() { instance.Destroy(); }
    static TextureManager* PeekInstance() { return instance.Peek(); }

    // The texture of the name, owned by the cache, or null (empty name, or a file that is
    // missing or has no known header). On a hit lod plays no part; a negative lod means
    // defaultLod. Without deferred upload a new texture is loaded at once.
    TextureBase* GetTexture(const PooledString& name, int32_t lod = -1);
    // Erases the texture's entry once its users are gone (UseCount 0 or less): callers subtract
    // their own use first, and other users keep a valid pointer.
    void RemoveTexture(TextureBase* texture);
    // Erases every texture with UseCount 0 or less; failed names stay.
    void RemoveUnreferenced();
    // Unloads every texture that has a source and cancels the level-of-detail tasks.
    void UnloadAll();
    // Unloads the loaded textures not bound within the last frames and cancels the tasks.
    void UnloadUnused(int32_t frames);
    // Loads again, at lod, the unloaded textures still in use and bound within the last frames.
    void ReloadRecent(int32_t lod, int32_t frames);
    // The per-frame streaming step; the level-of-detail streaming comes with its own work.
    void ReloadStep(uint32_t, uint32_t) {}
    void WriteStatistics(WritableStream& out) const;

    void SetDeferredUpload(bool on) { deferUpload = on; }
    bool IsDeferredUpload() const { return deferUpload; }
    void SetKeepLoadOrder(int32_t value) { keepLoadOrder = value; }
    int32_t GetKeepLoadOrder() const { return keepLoadOrder; }
    size_t EntryCount() const { return textures.size(); }
    // Calls of the two unload operations, and the frames of the last UnloadUnused.
    int32_t GetUnloadAllCount() const { return unloadAllCount; }
    int32_t GetUnloadUnusedCount() const { return unloadUnusedCount; }
    int32_t GetLastUnusedFrames() const { return lastUnusedFrames; }

    int32_t defaultLod = 0;
    int32_t streamingBaseLod = 0;
    bool streamingEnabled = false;

private:
    TextureManager() = default;
    ~TextureManager();

    friend class LazyInstance<TextureManager>;
    static LazyInstance<TextureManager> instance;

    // Gives every task's texture back its current level and clears the worker's tasks.
    void CancelStreaming();

    // Keys compare and hash by the interned identity, never by characters.
    std::unordered_map<PooledString, std::shared_ptr<TextureBase>, PooledStringHash> textures;
    bool deferUpload = false;
    int32_t keepLoadOrder = 0;
    int32_t unloadAllCount = 0;
    int32_t unloadUnusedCount = 0;
    int32_t lastUnusedFrames = 0;
    std::list<TextureLodTask*> pendingTasks; // stays empty until streaming runs tasks
};

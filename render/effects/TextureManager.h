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
#include <vector>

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
    // Streaming (TextureStreaming.cpp). The per-frame step: swaps in the reloads the worker
    // finished (oldest first, and only while the oldest is done), drops what deleted tasks left,
    // then with streaming on picks levels by view distance and idle frames, nearest first, until
    // maxChanges changes or the budget in milliseconds is spent. Unused loaded textures are
    // unloaded on the way.
    void ReloadStep(uint32_t budgetMs, uint32_t maxChanges);
    // Queues a reload of the texture at its RequestedLod, cancelling its older pending task;
    // false, leaving any task queued, when RequestedLod already equals CurrentLod.
    bool RequestLod(const std::shared_ptr<TextureBase>& texture);
    // Loads every used texture again at lod (negative: defaultLod), largest source first
    // unless keepLoadOrder, a budget's worth per call (0: all); cursor is the caller's, from 0.
    // True when every texture has been processed.
    bool ApplyLodStep(uint32_t& cursor, uint32_t budgetMs, int32_t lod);
    // The level the streaming rule gives a texture with mips at that distance and idle age.
    static int32_t LodFor(int32_t base, float minViewDist, uint32_t age, bool hasMips);
    size_t PendingTaskCount() const { return pendingTasks.size(); }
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

    // The renderer's frame number, 0 without a renderer.
    static uint32_t FrameNow();
    // Gives every task's texture back its current level and clears the worker's tasks.
    void CancelStreaming();
    // Swaps in finished tasks in queue order; stops at the first one still queued or running.
    void Harvest();
    // Unloads unused textures and collects the loaded ones in use, nearest first.
    void CollectCandidates(std::vector<std::shared_ptr<TextureBase>>& candidates);

    // Keys compare and hash by the interned identity, never by characters.
    std::unordered_map<PooledString, std::shared_ptr<TextureBase>, PooledStringHash> textures;
    bool deferUpload = false;
    int32_t keepLoadOrder = 0;
    int32_t unloadAllCount = 0;
    int32_t unloadUnusedCount = 0;
    int32_t lastUnusedFrames = 0;
    std::list<TextureLodTask*> pendingTasks; // oldest first
};

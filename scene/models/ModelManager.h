#pragma once
// The model manager: loads each model file once and caches it by name (a missing or broken file
// is cached as missing), makes and keeps the model instances, hands out the names many
// sub-meshes share, and gives back idle geometry a little at a time. Created on first use;
// renderer thread only.
#include "engine/core/LazyInstance.h"
#include "engine/core/PooledString.h"
#include "engine/core/ResourceDeleter.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class ModelData;
class ModelInstance;

class ModelManager {
public:
    // Calls of Update between two housekeeping passes.
    static constexpr int32_t HousekeepingPeriod = 10;
    static constexpr uint32_t DefaultIdleFrames = 1000;

    static ModelManager* GetInstance() { return instance.Get(); }
    static void Destroy() { instance.Destroy(); }
    static ModelManager* PeekInstance() { return instance.Peek(); }

    // A new instance of the named model, or null for an empty name or a model that cannot be
    // loaded (tried once until the next purge).
    ModelInstance* CreateInstance(const PooledString& name);
    // Drops the instance (null does nothing); the last one gone purges the cache.
    void DestroyInstance(ModelInstance* instance);
    void DestroyAllInstances();
    void PurgeModelCache();
    // The manager's own copy of the name: equal names give one address while the manager lives.
    const PooledString* GetSharedName(const PooledString& name);

    // Housekeeping, once per frame: every tenth call gives back idle render items and geometry,
    // at most budget releases.
    void Update(int32_t budget);
    // After a lost graphics context: every render item and geometry buffer goes, to be made
    // again on the next draw.
    void ReloadGraphics();

    size_t GetInstanceCount() const { return instances.size(); }
    size_t GetCachedModelCount() const { return modelCache.size(); }
    // The cached model of that name (null when absent or missing).
    ModelData* FindModel(const PooledString& name) const;
    int32_t GetUpdateCount() const { return updateCount; }
    int32_t GetReloadCount() const { return reloadCount; }

    uint8_t housekeepingEnabled = 0;
    uint32_t idleFrames = DefaultIdleFrames;
    int32_t countdown = HousekeepingPeriod;

private:
    ModelManager() = default;
    ~ModelManager();

    friend class LazyInstance<ModelManager>;
    static LazyInstance<ModelManager> instance;

    std::unordered_map<PooledString, std::shared_ptr<ModelData>, PooledStringHash> modelCache;
    std::vector<std::shared_ptr<ModelInstance>> instances;
    // Node-based: the addresses of its strings never move.
    std::unordered_set<PooledString, PooledStringHash> sharedNames;
    int32_t updateCount = 0;
    int32_t reloadCount = 0;
};

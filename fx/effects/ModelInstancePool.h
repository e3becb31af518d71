#pragma once
// The pooled models of short-lived things (spawned effects, projectiles, pick-ups): every model
// it made stays in the render scene, hidden while free, and waits for the next request of its
// name. Without a free model of the name the most recently taken free model of another name is
// remade; only with no free model at all does the pool grow. Its clock is the game's total
// logic time, which the game installs. Created on first use; game thread only.
#include "engine/core/LazyInstance.h"
#include "engine/core/PooledString.h"

#include <cstdint>
#include <vector>

class ModelInstance;

class ModelInstancePool {
public:
    // Milliseconds of logic time that ran; the stamps of the entries.
    using Clock = int64_t (*)();

    static ModelInstancePool* GetInstance() { return instance.Get(); }
    static ModelInstancePool* PeekInstance() { return instance.Peek(); }
    // Destroys the pool singleton (its models first).
    static void DestroyInstance() { instance.Destroy(); }
    // Null reads 0.
    static void SetClock(Clock clock) { clockHook = clock; }

    // A hidden model of that name, taken for the caller; null when the model cannot be made
    // (the entry then stays free and holds no model).
    ModelInstance* Acquire(const PooledString& name);
    // Gives the model back detached and hidden; null or a model the pool does not hold does
    // nothing.
    void Release(ModelInstance* model);
    // Removes every pooled model from the scene and destroys it, taken or not, and empties the
    // pool.
    void Clear();

    size_t GetEntryCount() const { return entries.size(); }
    size_t GetTakenCount() const;

private:
    struct Entry {
        PooledString name;
        ModelInstance* model = nullptr;
        int64_t stamp = 0;
        bool inUse = false;
    };

    ModelInstancePool() = default;
    ~ModelInstancePool() { Clear(); }
    // The free entry of that name taken longest ago, or -1.
    int FindFreeOfName(const PooledString& name) const;
    // The free entry taken most recently, or -1.
    int FindMostRecentFree() const;
    // Destroys the entry's model and makes one of the name; false when none could be made.
    bool Remake(Entry& entry, const PooledString& name);
    static void DropModel(ModelInstance* model);

    std::vector<Entry> entries;

    friend class LazyInstance<ModelInstancePool>;
    static LazyInstance<ModelInstancePool> instance;
    static inline Clock clockHook = nullptr;
};

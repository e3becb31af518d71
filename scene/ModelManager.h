#pragma once
// The model manager: the cached models and every model instance. Created on first use. This
// form keeps the housekeeping settings and counts its calls; models come with the model code.
#include "engine/core/LazyInstance.h"
#include <cstdint>

class ModelManager {
public:
    static ModelManager* GetInstance() { return instance.Get(); }
    static void Destroy() { instance.Destroy(); }
    static ModelManager* PeekInstance() { return instance.Peek(); }

    // Periodic housekeeping, once per frame.
    void Update(int32_t, int32_t) { ++updateCount; }
    // Refreshes every instance's render items and makes every model rebuild its GPU objects.
    void ReloadGraphics() { ++reloadCount; }
    // At level teardown: releases every model instance. There are none until the model code
    // creates them.
    void DestroyAllInstances() {}

    int32_t GetUpdateCount() const { return updateCount; }
    int32_t GetReloadCount() const { return reloadCount; }

    uint8_t housekeepingEnabled = 1;
    int32_t housekeepingThreshold = 800;

private:
    ModelManager() = default;
    ~ModelManager() = default;

    friend class LazyInstance<ModelManager>;
    static LazyInstance<ModelManager> instance;

    int32_t updateCount = 0;
    int32_t reloadCount = 0;
};

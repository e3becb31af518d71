#pragma once
// The pooled effect models; its clock is the game's total logic time. Created on first use.
#include "engine/core/LazyInstance.h"

class ModelInstancePool {
public:
    static ModelInstancePool* GetInstance() { return instance.Get(); }
    static ModelInstancePool* PeekInstance() { return instance.Peek(); }
    // Destroys the pool singleton.
    static void DestroyInstance() { instance.Destroy(); }

    // Removes every pooled model from the scene and empties the pool.
    void Clear() {}

private:
    ModelInstancePool() = default;
    ~ModelInstancePool() = default;

    friend class LazyInstance<ModelInstancePool>;
    static LazyInstance<ModelInstancePool> instance;
};

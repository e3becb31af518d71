#pragma once
// The pooled effect models; its clock is the game's total logic time. Created on first use.
class ModelInstancePool {
public:
    static ModelInstancePool* GetInstance();
    static ModelInstancePool* PeekInstance() { return instance; }
    // Destroys the pool singleton.
    static void DestroyInstance();

    // Removes every pooled model from the scene and empties the pool.
    void Clear() {}

private:
    ModelInstancePool() = default;
    ~ModelInstancePool() = default;

    static ModelInstancePool* instance;
};

#pragma once
// A placed copy of a model: the renderable whose culling and attachment facts the world reads.
// It knows the model it was made from and tells it when it goes.
#include "scene/graph/Renderable.h"

#include <cstdint>

class ModelData;

class ModelInstance : public Renderable {
public:
    explicit ModelInstance(ModelData* source = nullptr) : model(source) {}
    ~ModelInstance() override;
    ModelInstance(const ModelInstance&) = delete;
    ModelInstance& operator=(const ModelInstance&) = delete;

    bool Update() override { return visible != 0; }
    void Render() override {}
    void PostRender() override {}

    // Gives back the render items not submitted for at least frames renderer frames; true when
    // one was given back.
    virtual bool ReleaseIdleRenderItems(uint32_t /*frames*/) { return false; }
    // Gives back every render item (after a lost graphics context); the next draw makes new ones.
    virtual void ReleaseAllRenderItems() {}

    ModelData* GetModel() const { return model; }

private:
    ModelData* model;
};

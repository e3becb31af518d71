#pragma once
// A placed copy of a model: the renderable whose culling and attachment facts the world reads.
// Its meshes, nodes and materials come with the model code.
#include "scene/graph/Renderable.h"

class ModelInstance : public Renderable {
public:
    bool Update() override { return visible != 0; }
    void Render() override {}
    void PostRender() override {}
};

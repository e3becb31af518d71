#pragma once
// A placed object shown as a 3D model (type "deco"); every character class builds on it. It
// joins the World's update and draw lists when the level's objects finish.
#include "scene/models/ModelInstance.h"
#include "world/WorldObject.h"

#include <memory>

class Deco : public WorldObject {
public:
    explicit Deco(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}
    ~Deco() override;

    void FinishInit() override;
    const PooledString* GetTypeName() const override;
    int GetTypeIndex() const override { return typeIndex; }
    ModelInstance* GetModelInstance() const override { return modelInstance.get(); }

    // Null until the model is built.
    std::unique_ptr<ModelInstance> modelInstance;

    static inline int32_t typeIndex = 0;
};

#pragma once
// The model instance that models make: the one that can play animations on its nodes. Until the
// animation player is attached it draws like any model instance.
#include "scene/models/ModelInstance.h"

class AnimatedModelInstance : public ModelInstance {
public:
    explicit AnimatedModelInstance(ModelData* source) : ModelInstance(source) {}
};

#include "scene/animation/AnimatedModelInstance.h"

#include "scene/models/ModelData.h"

AnimatedModelInstance::AnimatedModelInstance(ModelData* source) : ModelInstance(source) {
    if (source) boneFlags = ComputeBoneFlags(source->nodes);
}

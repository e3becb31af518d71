#pragma once
// A render pass definition of the level (type "renderpass").
#include "world/Entity.h"

class RenderPassDef : public Entity {
public:
    explicit RenderPassDef(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}
};

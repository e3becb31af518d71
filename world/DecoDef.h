#pragma once
// A definition carrying the model settings of a deco (type "DecoDef"), for objects that build
// their model from a definition. It keeps all its properties after the level's finishing pass.
#include "world/DecoSettings.h"
#include "world/Entity.h"

class DecoDef : public Entity {
public:
    explicit DecoDef(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}

    void LoadProperties() override;
    const PooledString* GetTypeName() const override;

    // The model, animations and LOD cut-off; its loop flag is clear unless "UseLoop" sets it.
    DecoModelSettings modelSettings;
    bool useMultiMaterials = false;
    MaterialList dayMaterials;
    MaterialList nightMaterials;
};

#pragma once
// A fixed light of the level (type "light") with a diffuse colour: its light node joins the
// render scene's lights while the object is enabled and shown. The lens flare takes the first
// of them as the sun.
#include "scene/graph/LightNode.h"
#include "world/Entity.h"

class LightDef : public Entity {
public:
    // The light node's colours are taken in 0-255 units.
    static constexpr float ColourUnit = 0.003922f;

    explicit LightDef(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}
    ~LightDef() override;

    // Reads "DiffuseColor", places the node at the object and adds it to the scene's lights.
    void LoadProperties() override;
    const PooledString* GetTypeName() const override;
    // Disabling takes the node out of the scene's lights; enabling puts it back.
    void SetEnabled(bool enable) override;
    // Hiding takes the node out; showing an available light puts it back.
    void SetHidden(bool hidden) override;

    LightNode node;
};

/*
 * Keeps one light node in the current render scene in step with the object's state. LoadProperties
 * fills in the node's colours and position before it joins the scene. The scene is given the
 * address of a member, so the destructor takes the node out whatever state the object is in.
 */
#include "game/objects/LightDef.h"

#include "engine/core/PooledString.h"
#include "scene/graph/RenderScene.h"

#include <cstdint>

namespace {

float ColourComponent(float value) {
    // Truncates, keeps the low byte and scales it: 128 gives 0.502, while 300 wraps to 44 and
    // gives 0.173. A full 255 gives 1.0001, slightly above 1.
    return float(uint32_t(int32_t(value)) & 0xFFu) * LightDef::ColourUnit;
}

void AddToScene(LightNode& node, bool add) {
    RenderScene* scene = RenderScene::GetCurrent();
    if (scene == nullptr) return;
    if (add)
        scene->AddLight(&node);
    else
        scene->RemoveLight(&node);
}

} // namespace

LightDef::~LightDef() {
    AddToScene(node, false);
}

void LightDef::LoadProperties() {
    Entity::LoadProperties();
    static const PooledString diffuseName("DiffuseColor");
    Vec3 diffuse;
    GetVec3Property(diffuseName, diffuse);
    LightDescription& light = node.description;
    light.type = 0;
    light.position = {};
    light.direction = {0.0f, 0.0f, 1.0f};
    light.range = 0.0f;
    light.diffuse = {ColourComponent(diffuse.x), ColourComponent(diffuse.y),
                     ColourComponent(diffuse.z)};
    const float white = 255.0f * ColourUnit;
    light.ambient = light.specular = {white, white, white};
    light.attenuation = {1.0f, 1.0f, 1.0f};
    const Vec3* position = GetPosition();
    node.SetPosition(position ? *position : Vec3{});
    AddToScene(node, true);
}

const PooledString* LightDef::GetTypeName() const {
    static const PooledString name("light");
    return &name;
}

void LightDef::SetEnabled(bool enable) {
    Entity::SetEnabled(enable);
    AddToScene(node, enable);
}

void LightDef::SetHidden(bool hidden) {
    Entity::SetHidden(hidden);
    AddToScene(node, !hidden && IsAvailable());
}

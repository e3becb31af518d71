/*
 * Keeps a light's description in step with its node by comparing change stamps, so that an unmoved
 * light costs little.
 */
#include "scene/graph/LightNode.h"

#include "scene/graph/RenderScene.h"

#include <cmath>

LightNode::LightNode(const Vec3& position, const Quat& rotation) {
    description.type = UnculledPointLightType;
    description.direction = {0.0f, 0.0f, 1.0f};
    description.ambient = description.diffuse = description.specular = Vec3{};
    description.attenuation = {1.0f, 1.0f, 1.0f};
    SetPositionRotation(position, rotation);
}

void LightNode::UpdateTransform() {
    RefreshWorldMatrix();
    const RenderScene* scene = RenderScene::GetInstance();
    // Leaving before the stamps are touched keeps the change pending until a scene exists.
    if (!scene) return;
    // The rotation bytes must be compared before lastWorldStamp is overwritten below, or a turn
    // would go unnoticed.
    if (CounterByte(worldStamp, Rotation) != CounterByte(lastWorldStamp, Rotation)) {
        const Vec3& f = scene->GetForwardAxis();
        const float* m = worldMatrix.m;
        Vec3 v{f.x * m[0] + f.y * m[4] + f.z * m[8], f.x * m[1] + f.y * m[5] + f.z * m[9],
               f.x * m[2] + f.y * m[6] + f.z * m[10]};
        const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        // The direction is the forward axis reversed; a zero length skips the division.
        const float scale = length > 0.0f ? -1.0f / length : -1.0f;
        description.direction = {v.x * scale, v.y * scale, v.z * scale};
    }
    if (worldStamp != lastWorldStamp) {
        lastWorldStamp = worldStamp;
        description.position = {worldMatrix.m[12], worldMatrix.m[13], worldMatrix.m[14]};
    }
}

#include "game/objects/PointLight.h"

#include "engine/core/PooledString.h"

void PointLight::LoadProperties() {
    WorldObject::LoadProperties();
    static const PooledString typeName("Type");
    GetIntProperty(typeName, lightType);
    if (lightType == TintLight) tintLights.push_back(this);
    if (lightType == SceneLight) sceneLights.push_back(this);
    ReadStateProperties();
}

void PointLight::ComputeLightAt(const Vec3&) {}

/*
 * Keeps level lights in two lists by type and applies them in two ways. ComputeLightAt blends the
 * tint lights around a position into one colour and hands it to the renderer, while SetDaytime
 * rebuilds the render scene's lights from the scene lights. Both choose between values stored per
 * light in a day and a night slot, which LoadProperties fills. The lists hold plain pointers, so
 * the destructor takes the light out of them.
 */
#include "game/objects/PointLight.h"

#include "engine/core/FastSqrt.h"
#include "engine/core/PooledString.h"
#include "engine/core/System.h"
#include "game/objects/LensFlare.h"
#include "render/driver/Renderer.h"
#include "scene/graph/LightDescription.h"
#include "scene/graph/RenderScene.h"

#include <algorithm>

namespace {

// Without a lens flare object the day values apply.
int TimeOfDaySlot() {
    const LensFlare* flare = LensFlare::GetInstance();
    return flare == nullptr || flare->IsDay() ? PointLight::Day : PointLight::Night;
}

void Erase(std::vector<PointLight*>& list, const PointLight* light) {
    list.erase(std::remove(list.begin(), list.end(), light), list.end());
}

// The scene's point light of a scene light at one time of day.
LightDescription SceneLightOf(const PointLight& light, int slot) {
    LightDescription description;
    description.type = UnculledPointLightType;
    const Vec3* position = light.GetPosition();
    description.position = position ? *position : Vec3{};
    description.direction = {0.0f, 0.0f, 1.0f};
    description.range = light.radius[slot];
    // The colour goes into the ambient term alone.
    description.ambient = light.lightColor[slot];
    description.diffuse = {};
    description.specular = {};
    description.attenuation = {1.0f, 1.0f, 1.0f};
    return description;
}

} // namespace

PointLight::~PointLight() {
    // Both lists are searched, whatever the current value of the public lightType says.
    Erase(tintLights, this);
    Erase(sceneLights, this);
}

void PointLight::LoadProperties() {
    WorldObject::LoadProperties();
    static const PooledString typeName("Type"), enabledName("enabled"), radiusName("radius"),
        colourName("lightColor"), nightName("UseNightValues"), enabledNightName("enabledNight"),
        radiusNightName("radiusNight"), colourNightName("lightColorNight");
    // Reads one slot; the colour's alpha is dropped.
    const auto readSlot = [this](int slot, const PooledString& enabledKey,
                                 const PooledString& radiusKey, const PooledString& colourKey) {
        float colour[4] = {};
        GetBoolProperty(enabledKey, enabledAt[slot]);
        GetFloatProperty(radiusKey, radius[slot]);
        GetColorProperty(colourKey, colour);
        radiusSq[slot] = radius[slot] * radius[slot];
        lightColor[slot] = {colour[0], colour[1], colour[2]};
    };
    GetIntProperty(typeName, lightType);
    readSlot(Day, enabledName, radiusName, colourName);
    bool night = false;
    GetBoolProperty(nightName, night);
    if (night) {
        readSlot(Night, enabledNightName, radiusNightName, colourNightName);
    } else {
        // Filling the night slot in every case lets the other methods index by time of day without
        // asking whether the light has night values.
        enabledAt[Night] = enabledAt[Day];
        radius[Night] = radius[Day];
        radiusSq[Night] = radiusSq[Day];
        lightColor[Night] = lightColor[Day];
    }
    if (lightType == SceneLight) {
        RenderScene* scene = RenderScene::GetCurrent();
        if (enabledAt[Day] && scene) scene->AddLightData(SceneLightOf(*this, Day));
        // The light is listed even when it is off by day, so that SetDaytime can still switch it
        // on at night.
        sceneLights.push_back(this);
    } else if (lightType == TintLight) {
        tintLights.push_back(this);
    }
    ReadStateProperties();
}

const PooledString* PointLight::GetTypeName() const {
    static const PooledString name("pointlight");
    return &name;
}

Vec3 PointLight::ComputeLightAt(const Vec3& position) {
    const int s = TimeOfDaySlot();
    Vec3 tint{1.0f, 1.0f, 1.0f};
    for (const PointLight* light : tintLights) {
        // A radius of 0 or less reaches nothing (and would divide by it).
        if (!light->IsEnabled() || !light->enabledAt[s] || light->radius[s] <= 0.0f) continue;
        const Vec3* at = light->GetPosition();
        const Vec3 centre = at ? *at : Vec3{};
        const float x = position.x - centre.x, y = position.y - centre.y, z = position.z - centre.z;
        const float d2 = x * x + y * y + z * z;
        // Comparing squares spares the root for lights out of reach; a position exactly on the
        // radius is already outside.
        if (!(light->radiusSq[s] > d2)) continue;
        // t runs from 1 at the centre to 0 at the edge and mixes the colour with white. With
        // radius 10, distance 5 and colour (1, 0.5, 0), t is 0.5 and the tint is multiplied by (1,
        // 0.75, 0.5).
        const float t = std::max(0.0f, (light->radius[s] - FastSqrt(d2)) / light->radius[s]);
        const Vec3& colour = light->lightColor[s];
        tint = {tint.x * (t * colour.x + 1.0f - t), tint.y * (t * colour.y + 1.0f - t),
                tint.z * (t * colour.z + 1.0f - t)};
    }
    System* system = System::GetInstance();
    // This also runs when no light is in reach, so white replaces the tint of the previous call.
    if (Renderer* renderer = system ? system->GetRenderer() : nullptr) {
        renderer->EnableColorOverride(true);
        renderer->SetOverrideColor(tint);
    }
    return tint;
}

void PointLight::SetDaytime(bool day) {
    RenderScene* scene = RenderScene::GetCurrent();
    if (scene == nullptr) return;
    // Clearing first keeps lights of the other time of day, and those added at load, from staying
    // in or being added twice.
    scene->ClearLightData();
    const int s = day ? Day : Night;
    for (const PointLight* light : sceneLights)
        if (light->enabledAt[s]) scene->AddLightData(SceneLightOf(*light, s));
}

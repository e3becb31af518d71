/*
 * Draws the flare as quads placed through shader parameters, and switches the game's lighting
 * between day and night. Load makes the element instances and keeps pointers into their materials'
 * parameter values. Render projects the sun, asks the collision world whether it is covered, steps
 * the fade and writes shift, scale and opacity through those pointers before drawing. The pointers
 * are good only while the instances live, so ReleaseElements drops both together.
 */
#include "game/objects/LensFlare.h"

#include "engine/core/FastSqrt.h"
#include "engine/core/PooledString.h"
#include "engine/core/System.h"
#include "game/objects/AmbientMap.h"
#include "game/objects/LevelDef.h"
#include "game/objects/PointLight.h"
#include "game/objects/camera/CameraManager.h"
#include "render/driver/Material.h"
#include "render/driver/RenderStateBase.h"
#include "render/driver/RenderStateNames.h"
#include "render/driver/Renderer.h"
#include "render/effects/ShaderParameters.h"
#include "render/effects/ShaderPass.h"
#include "render/effects/Technique.h"
#include "render/effects/TextureManager.h"
#include "scene/collision/CollisionHit.h"
#include "scene/collision/CollisionMath.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/LightNode.h"
#include "scene/graph/RenderScene.h"
#include "scene/models/ModelInstance.h"
#include "scene/models/ModelManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using collision::Dot;

constexpr const char* TechniqueFile = "lens_flare.xml";
constexpr const char* TextureFile = "fx_lensflare.tga";
constexpr const char* ElementFilePattern = "fx_lensflare_element_%d.zor";
// The sun counts as on screen up to half a screen beyond each edge.
constexpr float ScreenReach = 2.0f / 3.0f;
// The occlusion ray starts this far in front of the camera.
constexpr float RayStart = 1.0f;
// The element drawn at twice the size (the third).
constexpr int DoubledElement = 2;
// The exponent of the view's alignment with the sun that the flare's size grows by.
constexpr int AlignmentPower = 16;

// The user parameter of that name in the material's first pass; null when the technique does
// not declare it, or binds it to an engine value.
ShaderParamValue* FindUserParameter(Material& material, const PooledString& name) {
    // The result points into the material's own value list, so it must not be used once that list
    // is resized or the material is gone.
    const Technique* technique = material.GetTechnique();
    const ShaderPass* pass = technique ? technique->GetPass(0) : nullptr;
    const ShaderParameters* table = pass ? pass->MaterialParameters() : nullptr;
    if (table == nullptr || material.passValues.empty()) return nullptr;
    const auto found = table->uniformIndex.find(name);
    std::vector<ShaderParamValue>& values = material.passValues[0];
    if (found == table->uniformIndex.end() || found->second < 0 ||
        size_t(found->second) >= values.size())
        return nullptr;
    ShaderParamValue& value = values[size_t(found->second)];
    return value.isSemantic ? nullptr : &value;
}

void SetVec2(ShaderParamValue* parameter, float x, float y) {
    if (parameter == nullptr) return;
    parameter->SetVec2(x, y);
    ++parameter->changeCount;
}

// The value is cut to the range the parameter declares: a fade of 0.7 in a range of 0 to 0.5 is
// written as 0.5.
void SetFloat(ShaderParamValue* parameter, float value) {
    if (parameter == nullptr) return;
    if (parameter->Type() == ParamFloat)
        parameter->SetRawFloat(std::clamp(value, parameter->FloatMin(), parameter->FloatMax()));
    ++parameter->changeCount;
}

} // namespace

// The look is copied here, so later changes to the level definition need another ReadLevelLook.
// Without a current level, shown stays false and Render draws nothing.
LensFlare::LensFlare() {
    if (const LevelDef* level = LevelDef::GetCurrent()) ReadLevelLook(*level);
    Load();
}

LensFlare::~LensFlare() {
    ReleaseElements();
}

void LensFlare::ReadLevelLook(const LevelDef& level) {
    look.shown = level.HasLensFlare();
    look.overridePosition = level.OverridesPosition();
    look.position = level.GetLensFlarePos();
    look.dayAmbient = level.GetDayAmbient();
    look.nightAmbient = level.GetNightAmbient();
}

// Each element leaves the scene before it is destroyed, so that the scene is not left with a dead
// instance. Nulling the slots makes repeated calls harmless. The model manager must still exist
// while an element is held.
void LensFlare::ReleaseElements() {
    RenderScene* scene = RenderScene::GetCurrent();
    ModelManager* models = ModelManager::GetInstance();
    for (ModelInstance*& element : elements) {
        if (element == nullptr) continue;
        if (scene) scene->RemoveRenderable(element);
        models->DestroyInstance(element);
        element = nullptr;
    }
    shiftParams.fill(nullptr);
    scaleParams.fill(nullptr);
    opacityParams.fill(nullptr);
}

void LensFlare::Load() {
    ReleaseElements();
    if (TextureManager* textures = TextureManager::GetInstance())
        texture = textures->GetTexture(PooledString(TextureFile));

    // One material is set up here and given to each element; it ends with this call, so the
    // parameters are looked up in the elements' own materials instead.
    Material material;
    material.SetTechniqueByName(PooledString(TechniqueFile));
    if (material.GetPassCount() > 0) {
        if (!material.passSamplers[0].empty()) material.passSamplers[0][0].SetTexture(texture);
        material.GetRenderState(0)->SetBlending(BlendOne, BlendOne); // additive
    }
    material.id = NoMaterialId;

    static const PooledString scaleName("inScale"), opacityName("inOpacity"), shiftName("inShift");
    ModelManager* models = ModelManager::GetInstance();
    if (models == nullptr) return; // no elements without models: nothing is drawn
    for (int i = 0; i < ElementCount; ++i) {
        char name[64];
        // File numbers start at 1: index 0 loads element 1 and index 6 loads element 7.
        std::snprintf(name, sizeof name, ElementFilePattern, i + 1);
        ModelInstance* element = models->CreateInstance(PooledString(name));
        elements[size_t(i)] = element;
        if (element == nullptr || element->GetMaterialCount() == 0) continue;
        element->SetAllMaterials(material);
        Material& first = *element->GetMaterial(0);
        scaleParams[size_t(i)] = FindUserParameter(first, scaleName);
        opacityParams[size_t(i)] = FindUserParameter(first, opacityName);
        shiftParams[size_t(i)] = FindUserParameter(first, shiftName);
    }
}

void LensFlare::SetDaytime(bool isDay) {
    // The flag starts as day, so asking a new flare for day sends no colour;
    // LevelDef::LoadProperties applies the day ambient itself.
    if (isDay == day) return;
    day = isDay;
    System* system = System::GetInstance();
    if (Renderer* renderer = system ? system->GetRenderer() : nullptr)
        renderer->SetDayLight(Vec3{}, day ? look.dayAmbient : look.nightAmbient);
    PointLight::SetDaytime(day);
    if (AmbientMap* ambient = AmbientMap::GetCurrent()) ambient->SetEnabled(true);
}

bool LensFlare::FindSun(Vec3& sun) const {
    if (look.overridePosition) {
        sun = look.position;
        return true;
    }
    const RenderScene* scene = RenderScene::GetCurrent();
    LightNode* light = scene ? scene->GetLight(0) : nullptr;
    if (light == nullptr) return false;
    light->UpdateTransform();
    sun = {light->worldMatrix.m[12], light->worldMatrix.m[13], light->worldMatrix.m[14]};
    return true;
}

void LensFlare::Render() {
    ++renderCount;
    // Night returns before the fade is stepped, so a flare at 0.4 when day ends goes on from 0.4
    // when day returns.
    if (!look.shown || !day) return;
    Vec3 sun;
    if (!FindSun(sun)) return;
    const CameraManager* cameras = CameraManager::GetInstance();
    CameraNode* camera = cameras ? cameras->cameraNode : nullptr;
    if (camera == nullptr) return;

    // The sun in clip space (row vectors: the translation is the last row).
    const float* m = camera->viewProjectionMatrix.m;
    const float x = sun.x * m[0] + sun.y * m[4] + sun.z * m[8] + m[12];
    const float y = sun.x * m[1] + sun.y * m[5] + sun.z * m[9] + m[13];
    const float z = sun.x * m[2] + sun.y * m[6] + sun.z * m[10] + m[14];
    const float w = sun.x * m[3] + sun.y * m[7] + sun.z * m[11] + m[15];
    const float sx = x / w, sy = y / w;
    // With a factor of 2/3, sx = 1.4 gives 0.93 and counts, while 1.6 gives 1.07 and does not.
    // Under a usual perspective matrix a point behind the camera has z / w above 1, so the last
    // test rejects it.
    const bool onScreen =
        std::fabs(sx) * ScreenReach < 1.0f && std::fabs(sy) * ScreenReach < 1.0f && z / w < 1.0f;

    const Vec3& eye = camera->GetWorldPosition();
    const Vec3 forward = camera->GetWorldForward();
    Vec3 toSun{sun.x - eye.x, sun.y - eye.y, sun.z - eye.z};
    const float lengthSq = Dot(toSun, toSun);
    bool visible = onScreen;
    if (onScreen) {
        if (CollisionWorld* collision = CollisionWorld::GetInstance()) {
            const float length = std::sqrt(lengthSq);
            // Starting ahead of the eye keeps what lies closer than that from covering the sun.
            const Vec3 start{eye.x + forward.x * RayStart, eye.y + forward.y * RayStart,
                             eye.z + forward.z * RayStart};
            Vec3 direction{sun.x - start.x, sun.y - start.y, sun.z - start.z};
            const float startLength = std::sqrt(Dot(direction, direction));
            if (startLength > 0.0f)
                direction = {direction.x / startLength, direction.y / startLength,
                             direction.z / startLength};
            Vec3 hitPoint;
            CollisionHit hit;
            if (collision->RayCast(start, direction, length, hitPoint, hit)) visible = false;
        }
    }
    // A hidden sun's flare is still drawn until its fade has run out. The exact comparison works
    // because std::max below ends the fade at precisely 0.
    if (!visible && fade == 0.0f) return;

    if (lengthSq > 0.0f) {
        const float inverse = FastInvSqrt(lengthSq);
        toSun = {toSun.x * inverse, toSun.y * inverse, toSun.z * inverse};
    }
    const float alignment = Dot(toSun, forward);
    // The size factor runs from 1 to about 2.72: alignment 0.9 gives 0.9^16 = 0.185 and k = 1.2,
    // while 0.5 gives practically 1. The power is even, so the sign of the alignment does not
    // matter.
    const float k = std::exp(std::pow(alignment, float(AlignmentPower)));
    // Stepped per drawn frame, not by time: the full fade takes about seven frames.
    fade = visible ? std::min(fade + FadeStep, FadeMax) : std::max(fade - FadeStep, 0.0f);
    if (aspectRatio <= 0.0f) aspectRatio = camera->GetAspectRatio();

    // The first element is loaded but not drawn.
    for (int i = 1; i < ElementCount; ++i) {
        ModelInstance* element = elements[size_t(i)];
        if (element == nullptr) continue;
        // A negative placement puts the element across the screen centre: sx = 0.6 with -0.5 gives
        // a shift of -0.3.
        const float placement = Placements[size_t(i)];
        const float scale = i == DoubledElement ? 2.0f * k : k;
        SetVec2(shiftParams[size_t(i)], sx * placement, sy * placement);
        // Height takes the aspect ratio because a clip unit spans more pixels across than down on
        // a wide screen: scale 1 at ratio 1.5 becomes 1 by 1.5.
        SetVec2(scaleParams[size_t(i)], scale, scale * aspectRatio);
        SetFloat(opacityParams[size_t(i)], fade);
        element->Render();
        element->PostRender();
    }
}

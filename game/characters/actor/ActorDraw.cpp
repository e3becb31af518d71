// What a character adds to the deco's drawing: the level's ambient colour in its materials, its
// blob shadow, and the rotation root motion is measured against.
#include "engine/core/FastSqrt.h"
#include "engine/core/NoCaseText.h"
#include "engine/core/Quat.h"
#include "engine/core/Transform.h"
#include "game/characters/Actor.h"
#include "game/characters/CharacterDef.h"
#include "game/combat/WeaponInstance.h"
#include "render/driver/Material.h"
#include "render/effects/ShaderParameters.h"
#include "render/effects/ShaderPass.h"
#include "render/effects/Technique.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/collision/CollisionBody.h"
#include "scene/graph/RenderScene.h"
#include "scene/graph/SceneBatch.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/MaterialSource.h"
#include "scene/models/ModelManager.h"
#include "world/AmbientMapTexture.h"

#include <algorithm>

namespace {

// The shadow floats this high over the ground point, clear of the ground's own triangles.
constexpr float ShadowLift = 0.1f;
// While the body follows a surface, the shadow shows only on ground this close to level.
constexpr float ShadowUprightDot = 0.5f;
// ParameterIndex and WriteAmbient must use the same pass, because an index found in one pass's
// table means nothing in another's.
constexpr uint32_t AmbientPass = 0;

// Writes the colour into the material's parameter of pass 0, each component clamped into the
// bounds the technique declares for it; the material is looked up in the cache again.
void WriteAmbient(Material& material, int32_t index, const Vec3& colour) {
    const Technique* technique = material.GetTechnique();
    const ShaderPass* pass = technique ? technique->GetPass(AmbientPass) : nullptr;
    const ShaderParameters* table = pass ? pass->MaterialParameters() : nullptr;
    // A negative index is how ParameterIndex reports a missing parameter, so its result can be
    // passed in unchecked.
    if (!table || index < 0 || material.passValues.empty()) return;
    std::vector<ShaderParamValue>& values = material.passValues[AmbientPass];
    const auto i = size_t(index);
    // Values and bounds are separate arrays, so the index has to fit both before either is read.
    if (i >= values.size() || i >= table->uniformBounds.size()) return;
    const DeclaredBounds& bounds = table->uniformBounds[i];
    const float in[3] = {colour.x, colour.y, colour.z};
    float out[3];
    // The upper bound is applied last: with bounds 0 to 0.8, a component of 1.2 becomes 0.8 and
    // one of -0.1 becomes 0.
    for (int c = 0; c < 3; ++c) out[c] = std::min(std::max(in[c], bounds.min[c]), bounds.max[c]);
    material.id = NoMaterialId;
    ShaderParamValue& value = values[i];
    // The vector setters count the change.
    if (value.Type() == ParamVec4)
        value.SetVec4(out[0], out[1], out[2], value.Floats()[3]);
    else
        value.SetVec3(out[0], out[1], out[2]);
}

// Returns -1 when the technique, the pass, its table or the name itself is missing.
int32_t ParameterIndex(const Material& material, const PooledString& name) {
    const Technique* technique = material.GetTechnique();
    const ShaderPass* pass = technique ? technique->GetPass(AmbientPass) : nullptr;
    const ShaderParameters* table = pass ? pass->MaterialParameters() : nullptr;
    if (!table) return -1;
    const auto found = table->uniformIndex.find(name);
    return found == table->uniformIndex.end() ? -1 : found->second;
}

} // namespace

void Actor::Draw() {
    Deco::Draw();
    const AnimatedModelInstance* m = GetModel();
    // A culled model skips the colour work, except on an actor driven by a level clip, whose
    // materials are updated even while culled.
    if (!m || (m->cullState == Renderable::Culled && !IsClipDriven())) return;
    ApplyAmbientColour();
}

void Actor::ApplyAmbientColour() {
    AnimatedModelInstance* m = GetModel();
    if (!m) return;
    const AmbientMapTexture* map = AmbientMapTexture::GetCurrent();
    if (!map || !map->HasTexels()) return;
    const Vec3 colour = map->GetColorAt(GetNodePosition());
    // ambientParamIds is matched to the model's materials by position, with -1 for a material that
    // takes no ambient colour. The smaller count keeps the loop inside both lists.
    const uint32_t count = std::min(m->GetMaterialCount(), uint32_t(ambientParamIds.size()));
    for (uint32_t i = 0; i < count; ++i)
        if (ambientParamIds[i] != -1 && m->GetMaterial(i))
            WriteAmbient(*m->GetMaterial(i), ambientParamIds[i], colour);
    const WeaponInstance* weapon = GetCurrent();
    const ModelInstance* weaponModel = weapon ? weapon->model : nullptr;
    if (!weaponModel) return;
    // Built once, on the first draw with a weapon model. The weapon's parameter indices are not
    // stored as the body's are, so each of its materials is searched by name on every call.
    static const PooledString ambient("Ambient");
    for (uint32_t i = 0; i < weaponModel->GetMaterialCount(); ++i) {
        Material* material = weaponModel->GetMaterial(i);
        if (material) WriteAmbient(*material, ParameterIndex(*material, ambient), colour);
    }
}

// Starts by destroying the old shadow, so it can be called again after the definition changed. An
// actor without a definition, with an empty shadow name or with "None" in any letter case ends up
// without a shadow.
void Actor::CreateShadowModel() {
    DestroyShadowModel();
    if (!definition) return;
    const PooledString& name = definition->shadowName;
    if (name.Length() == 0 || EqualNoCase(name.c_str(), "None")) return;
    ModelManager* models = ModelManager::GetInstance();
    shadowModel = models ? models->CreateInstance(name) : nullptr;
    if (!shadowModel) return;

    // The footprint is the capsule's scale, or one unit square without a body. A vehicle takes its
    // model's initial bounds instead: x from -1 to 1 and y from -2.5 to 2.5 give a shadow of 2 by
    // 5.
    Vec3 size = capsuleBody ? capsuleBody->scale : Vec3{1.0f, 1.0f, 1.0f};
    if (kind == Kind::Vehicle)
        if (const AnimatedModelInstance* m = GetModel())
            size = {m->initialBoundsMax.x - m->initialBoundsMin.x,
                    m->initialBoundsMax.y - m->initialBoundsMin.y, 1.0f};
    if (SceneNode* root = shadowModel->GetNode(0)) root->SetScale({size.x, size.y, 1.0f});
    shadowModel->SetVisible((GetFlags() & FlagHidden) == 0 && IsAvailable());

    SceneBatch* batch = SceneBatch::GetInstance();
    if (const MaterialSource* material = definition->shadowMaterial) {
        shadowModel->SetAllMaterials(material->GetMaterial());
        // The batch draws with the definition's material, which lives as long as the level.
        if (batch) batch->SetMaterial(const_cast<Material*>(&material->GetMaterial()));
    }
    if (batch) batch->Add(shadowModel);
}

// The model leaves the batch before it is destroyed, so the batch is not left holding a pointer to
// a dead instance.
void Actor::DestroyShadowModel() {
    if (!shadowModel) return;
    if (SceneBatch* batch = SceneBatch::GetInstance()) batch->Remove(shadowModel);
    if (ModelManager* models = ModelManager::PeekInstance()) models->DestroyInstance(shadowModel);
    shadowModel = nullptr;
}

void Actor::UpdateShadow() {
    if (!shadowModel) return;
    // Only crawling changes the visibility here; in the other modes it stays as it was set
    // elsewhere.
    if (moveMode == ModeCrawl) {
        const RenderScene* scene = RenderScene::GetCurrent();
        const Vec3 up = scene ? scene->GetUpAxis() : Vec3{0.0f, 0.0f, 1.0f};
        // For unit vectors a dot of 0.5 means a tilt of 60 degrees. On a wall (dot 0) or a ceiling
        // (dot -1) the shadow is hidden and its placement is skipped.
        if (up.x * upDir.x + up.y * upDir.y + up.z * upDir.z < ShadowUprightDot) {
            shadowModel->SetVisible(false);
            return;
        }
        shadowModel->SetVisible(!shadowHidden);
    }
    Vec3 heading{facingDir.x, facingDir.y, 0.0f};
    const float length2 = heading.x * heading.x + heading.y * heading.y;
    // Facing straight up or down leaves no heading: the shadow keeps the scene's forward.
    if (length2 > 0.0f) {
        const float inverse = length2 == 1.0f ? 1.0f : FastInvSqrt(length2);
        heading = {heading.x * inverse, heading.y * inverse, 0.0f};
    } else {
        heading = {0.0f, -1.0f, 0.0f};
    }
    Quat rotation;
    // The up vector is slideNormal, which AlignToGround stores, so the shadow lies along the slope
    // while its heading follows the facing.
    QuaternionLookRotation(rotation, heading, slideNormal);
    if (definition && definition->shadowMaterial)
        shadowModel->SetAllMaterials(definition->shadowMaterial->GetMaterial());
    if (SceneNode* root = shadowModel->GetNode(0)) {
        const Vec3& ground = committedMotion.groundPoint;
        root->SetPosition({ground.x, ground.y, ground.z + ShadowLift});
        root->SetRotation(rotation);
    }
}

// Does nothing on a model without root motion. GetRootMotionRotation returns this rotation until
// ClearRootMotionReference lowers the flag; the stored rotation itself is left in place then.
void Actor::SetRootMotionReference(const Quat& rotation) {
    AnimatedModelInstance* m = GetModel();
    if (!m || !m->rootMotion) return;
    m->rootMotion->referenceRotation = rotation;
    m->rootMotionUseReference = 1;
}

void Actor::ClearRootMotionReference() {
    if (AnimatedModelInstance* m = GetModel()) m->rootMotionUseReference = 0;
}

// The stored reference wins while its flag is set, then comes the rotation of the model's root
// node. The actor's own transform is used only when there is no model.
void Actor::GetRootMotionRotation(Quat& out) const {
    const AnimatedModelInstance* m = GetModel();
    if (m) {
        const SceneNode* root = m->GetNode(0);
        if (m->rootMotionUseReference && m->rootMotion)
            out = m->rootMotion->referenceRotation;
        else
            out = root ? root->rotation : Quat{};
        return;
    }
    const Transform* t = GetTransform();
    out = t ? t->rotation : Quat{};
}

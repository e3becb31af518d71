/*
 * Gives a placed object its model and keeps the two in step. Loading either makes the model at
 * once or only stores its settings, then places the root node and adds the model to the render
 * scene; FinishInit dresses it and joins the update and draw lists. Update advances animation time
 * and Draw evaluates the pose from it. Properties, saved records and clip keys all start
 * animations through PlayAnimation, which compares the name with the last one it was given. The
 * model pointer may be null at many points, so the methods test it before use.
 */
#include "world/Deco.h"

#include "engine/core/DataReader.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Stream.h"
#include "engine/core/StreamStrings.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/Animation.h"
#include "scene/animation/AnimationCache.h"
#include "scene/animation/AnimationPlayer.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "scene/models/ModelData.h"
#include "scene/models/ModelManager.h"
#include "scene/models/ModelMaterials.h"
#include "world/EntityProperty.h"
#include "world/LevelClip.h"
#include "world/ModelLodSource.h"
#include "world/ObjectScriptHooks.h"
#include "world/WorldObjectEnvironment.h"

#include <algorithm>
#include <cmath>

namespace {

// Without an environment it counts as day, so such an object keeps the day list that FinishInit
// applied.
bool IsDaytime() {
    const WorldObjectEnvironment* environment = WorldObjectEnvironment::Get();
    return environment == nullptr || environment->IsDaytime();
}

// The player the model owns, or null.
template <typename Owned>
AnimationPlayer* PlayerOf(const Owned& player) {
    return player ? &*player : nullptr;
}

// Right-handed: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapping the arguments flips the
// sign.
Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

} // namespace

Deco::Deco(const LevelTypeDesc* typeRecord) : WorldObject(typeRecord) {}

// The object leaves the update and draw lists before its model goes, so neither list finds it half
// taken down.
Deco::~Deco() {
    SetUpdating(false);
    SetDrawing(false);
    DestroyModel();
    if (scriptHooks) scriptHooks->Clear();
}

// The scene and the manager are both tested, as either may already be gone when the object dies.
// The pointer is cleared at the end, so a second call does nothing.
void Deco::DestroyModel() {
    if (!model) return;
    // The scene lets go first; otherwise it would hold a pointer to a destroyed instance.
    if (RenderScene* scene = RenderScene::GetCurrent()) scene->RemoveRenderable(model);
    if (ModelManager* manager = ModelManager::PeekInstance()) manager->DestroyInstance(model);
    model = nullptr;
}

void Deco::LoadProperties() {
    WorldObject::LoadProperties();
    if (GetPropertyCount() > 0) {
        // A list whose property is missing stays empty, and loading goes on.
        ReadDayNightMaterials(*this, dayMaterials, nightMaterials);
        static const PooledString modelName("Model");
        // A model is made here only when "Model" yields a name that is not empty. With the flag
        // clear the settings are only stored, and the model has to arrive later, for instance
        // through SetModel.
        if (createModelAtLoad) {
            PooledString name;
            GetStringProperty(modelName, name);
            if (name.Length() > 0) CreateModel(name);
        } else if (HasProperty(modelName)) {
            // A missing "UseLoop" means no looping on this path, whereas CreateModel passes true
            // as the default.
            modelSettings = std::make_unique<DecoModelSettings>();
            ReadModelSettings(*this, false, *modelSettings);
        }
    }
    if (model) {
        // The mode is remembered because SetClipPlaying sets it to 0 while a clip plays and puts
        // this value back afterwards.
        model->deferredEvaluation = DecoPoseMode;
        savedPoseMode = DecoPoseMode;
        const Transform* t = GetTransform();
        // The root is placed before the model joins the scene, so it does not first appear at its
        // default placement.
        if (SceneNode* root = model->GetNode(0)) {
            root->SetTransform(t ? t->position : ZeroVector, t ? t->rotation : IdentityRotation,
                               t ? t->scale : UnitScale);
        }
        if (RenderScene* scene = RenderScene::GetCurrent()) scene->AddRenderable(model);
    }
    // This has to follow the making of the model: a false "DefaultVisible" ends in SetHidden,
    // which passes the visibility on to the model.
    ReadStateProperties();
    static const PooledString scriptName("OnAnimatedScript");
    if (HasProperty(scriptName)) {
        // Without an environment scriptHooks stays null, and OnClipPropertyChanged then skips
        // script keys.
        if (WorldObjectEnvironment* environment = WorldObjectEnvironment::Get())
            scriptHooks = environment->BindScriptHooks(*this);
    }
}

void Deco::CreateModel(const PooledString& name) {
    model = dynamic_cast<AnimatedModelInstance*>(ModelManager::GetInstance()->CreateInstance(name));
    if (!model) return;
    DecoModelSettings settings;
    ReadModelSettings(*this, true, settings);
    PlayAnimation(settings.animation, settings.loop);
    model->EnsurePlayer()->speed = 1.0f;
    if (settings.textureAnimation.Length() > 0) SetTextureAnimation(settings.textureAnimation);
    if (settings.lodCutoff) settings.lodCutoff->Apply(model);
}

// The day list goes on whatever the hour. Since daySeen starts as true, the first Update at night
// sees a difference and changes to the night list.
void Deco::FinishInit() {
    WorldObject::FinishInit();
    if (model) ApplyMaterialSet(true);
    SetUpdating(true);
    SetDrawing(true);
}

void Deco::Update(uint32_t elapsedMs) {
    const bool day = IsDaytime();
    // The lists are applied only when day and night change over. The test stands before the hidden
    // check, so a hidden object already wears the right list when it is shown again.
    if (day != daySeen) {
        daySeen = day;
        ApplyMaterialSet(day);
    }
    WorldObject::Update(elapsedMs);
    if (IsHidden() || !IsAvailable() || !model) return;
    const AnimationPlayer* primary = PlayerOf(model->player);
    const AnimationPlayer* material = PlayerOf(model->materialPlayer);
    // One running player is enough to advance the model, so a texture animation goes on while the
    // skeleton's player stands still.
    if ((model->GetAnimation() && primary && primary->playing) ||
        (model->GetMaterialAnimation() && material && material->playing))
        model->AdvanceTime(int32_t(elapsedMs));
}

void Deco::Draw() {
    if (IsHidden() || !IsAvailable() || !model) return;
    const WorldObjectEnvironment* environment = WorldObjectEnvironment::Get();
    model->highlight = environment && environment->GetTargetObject() == this ? 1 : 0;
    if (model->cullState == Renderable::Culled) {
        // A culled model still follows a clip that drives the object.
        const EntityClipBinding* binding = GetClipBinding();
        if (!binding || !binding->clip || (flags & FlagClipPlaying) == 0) return;
    }
    if (model->GetAnimation() && model->visible) model->EvaluatePose(false);
}

// Looping is set before the names are compared, so asking for the current animation again can
// still change its looping. A new name is stored, then looked up in the cache and faded in.
void Deco::PlayAnimation(const PooledString& name, bool loop) {
    if (!model) return;
    model->EnsurePlayer()->looping = loop;
    if (name == animationName) {
        model->SetTime(0);
        return;
    }
    animationName = name;
    model->SetAnimation(AnimationCache::GetInstance()->GetAnimation(name), AnimationFadeMs, true);
}

void Deco::SetTextureAnimation(const PooledString& name) {
    if (!model) return;
    if (name == textureAnimationName) {
        // Back to the start of its range.
        if (AnimationPlayer* player = PlayerOf(model->materialPlayer)) {
            player->previousTime = player->time;
            // The inner max keeps the upper bound from falling below the lower one, which
            // std::clamp requires. A range of 200 to 1000 restarts at 200, a start of -50 restarts
            // at 0, and a negative end also gives 0.
            player->time = std::clamp(player->rangeStart, 0, std::max(player->rangeEnd, 0));
        }
        return;
    }
    textureAnimationName = name;
    model->SetMaterialAnimation(AnimationCache::GetInstance()->GetAnimation(name));
    if (AnimationPlayer* player = PlayerOf(model->materialPlayer)) player->looping = true;
}

// A speed of 5 becomes 2 and a speed of 0 becomes 0.1, so this call can neither stop nor reverse
// an animation.
void Deco::SetAnimationSpeed(float speed) {
    if (!model) return;
    model->EnsurePlayer()->speed = std::clamp(speed, MinAnimationSpeed, MaxAnimationSpeed);
}

void Deco::SetAnimationTime(int32_t ms) {
    if (!model) return;
    const AnimationPlayer* player = PlayerOf(model->player);
    // With a range end of 1500, a request for 2000 lands on 1500.
    model->SetTime(player ? std::min(ms, player->rangeEnd) : 0);
}

// An object that has no night list keeps its day materials on at night.
void Deco::ApplyMaterialSet(bool day) {
    const MaterialList& list = day ? dayMaterials : nightMaterials;
    if (list.empty() || !model) return;
    ApplyMaterialList(model, list);
}

// The fill keeps the length of the list, so an empty day list stays empty and the model is left as
// it was. daySeen is untouched, and the next change between day and night applies its list as
// usual.
void Deco::SetAllMaterials(MaterialSource* material) {
    std::fill(dayMaterials.begin(), dayMaterials.end(), material);
    ApplyMaterialSet(true);
}

void Deco::PreloadTextures() {
    if (model) PreloadMaterialTextures(model, dayMaterials);
}

// An object unavailable on this device stays hidden even when asked to show. The model therefore
// gets the resulting state, not the argument.
void Deco::SetHidden(bool hidden) {
    if (hidden || !IsAvailable())
        flags |= FlagHidden;
    else
        flags &= ~FlagHidden;
    if (model) model->SetVisible(!IsHidden());
}

void Deco::SetClipPlaying(bool playing) {
    WorldObject::SetClipPlaying(playing);
    // A class with a type index of its own is left out, and so is everything while the index is 0.
    if (GetTypeIndex() != typeIndex || typeIndex == 0 || !model) return;
    // The flag is read back instead of the argument, because the base call refuses to set it
    // without a clip binding.
    model->deferredEvaluation = (flags & FlagClipPlaying) != 0 ? 0 : savedPoseMode;
}

// The target placement is updated even without a model, so a camera can follow the object all the
// same. The root of an attached model is not moved here.
void Deco::SyncSceneNode(int) {
    const Transform* t = GetTransform();
    const Vec3& position = t ? t->position : ZeroVector;
    const Quat& rotation = t ? t->rotation : IdentityRotation;
    SceneNode* root = model ? model->GetNode(0) : nullptr;
    if (root && !model->isAttached) {
        Vec3 scale = GetScale();
        if (ModelInstance::IsAimOverlay(model->GetModel())) {
            scale = root->GetScale();
            // An aim overlay keeps the scale its root already has; only an x scale of exactly 1 is
            // replaced by the overlay scale.
            if (scale.x == 1.0f) scale.x = ModelInstance::GetAimOverlayScale();
        }
        root->SetTransform(position, rotation, scale);
    }
    targetPosition = position;
    targetRotation = rotation;
}

// ApplyPropertyTracks calls this after a key has changed a bound property. Only two property names
// matter here, and an empty value is ignored.
void Deco::OnClipPropertyChanged(EntityProperty& property, uint32_t keyTimeMs) {
    static const PooledString animationTrack("Animation");
    static const PooledString scriptTrack("OnAnimatedScript");
    const PooledString* name = property.GetName();
    if (!name) return;
    if (*name == animationTrack) {
        const PropertyPair* pair = property.GetPair(0);
        const PooledString* label = pair ? pair->label[1] : nullptr;
        if (!label || label->Length() == 0) return;
        const AnimationPlayer* player = model ? PlayerOf(model->player) : nullptr;
        // The key names only an animation, so the looping of the current player is carried over;
        // without a player it loops.
        PlayAnimation(*label, player ? player->looping : true);
    } else if (*name == scriptTrack) {
        const std::string* text = property.GetText(0);
        if (!text || text->empty() || !scriptHooks) return;
        const LevelClip* clip = GetClipBinding() ? GetClipBinding()->clip : nullptr;
        // The script is given the frame of the key, not of the current clip time, which may
        // already be past it.
        scriptHooks->RunInlineScript(*text, this, nullptr, clip ? clip->id : 0,
                                     clip ? int32_t(clip->MsToFrame(keyTimeMs)) : 0);
    }
}

ModelInstance* Deco::GetModelInstance() const {
    return model;
}

SceneNode* Deco::FindNode(const PooledString& name) {
    if (!model) return nullptr;
    const int32_t index = model->FindNodeIndex(name);
    SceneNode* node = index >= 0 ? model->GetNode(uint32_t(index)) : nullptr;
    // The refresh lets the caller read an up-to-date world placement straight from the node.
    if (node) node->RefreshWorldMatrix();
    return node;
}

const Vec3& Deco::GetEffectivePosition() const {
    const Transform* t = GetTransform();
    return t ? t->position : ZeroVector;
}

const Quat& Deco::GetEffectiveRotation() const {
    const Transform* t = GetTransform();
    return t ? t->rotation : IdentityRotation;
}

// The height difference is dropped, so the model turns sideways but does not tilt. With z up, the
// object at the origin and the camera at (5, 0, 3), forward is (1, 0, 0), right is (0, 1, 0) and
// the third axis is (0, 0, 1).
SceneNode* Deco::GetRotationFacingCameraTarget() {
    SceneNode* root = model ? model->GetNode(0) : nullptr;
    if (!root) return nullptr;
    const RenderScene* scene = RenderScene::GetCurrent();
    const CameraNode* camera = scene ? scene->GetCamera() : nullptr;
    const Vec3& position = GetEffectivePosition();
    Vec3 forward;
    if (camera) {
        forward = {camera->GetWorldPosition().x - position.x,
                   camera->GetWorldPosition().y - position.y, 0.0f};
    }
    Vec3Normalize(forward);
    const Vec3 up = scene ? scene->GetUpAxis() : Vec3{0.0f, 0.0f, 1.0f};
    Vec3 right = Cross(up, forward);
    Vec3Normalize(right);
    Vec3 third = Cross(forward, right);
    Vec3Normalize(third);
    const Vec3 back{-forward.x, -forward.y, -forward.z};
    // The columns of the rotation are right, -forward and the third axis.
    Matrix4 m;
    const Vec3* columns[3] = {&right, &back, &third};
    for (int c = 0; c < 3; ++c) {
        m.m[0 + c] = columns[c]->x;
        m.m[4 + c] = columns[c]->y;
        m.m[8 + c] = columns[c]->z;
    }
    Quat rotation;
    QuaternionFromMatrix(rotation, m);
    // Negating x, y and z gives the conjugate, which for a unit rotation is the opposite turn.
    root->SetRotation({-rotation.x, -rotation.y, -rotation.z, rotation.w});
    return root;
}

// The flag byte comes first, then name and time if there is an animation, then the base record;
// Load reads in the same order. A running, looping animation gives 0x02 + 0x08 = 0x0A.
int Deco::Save(WritableStream& stream) {
    const AnimationPlayer* player = model ? PlayerOf(model->player) : nullptr;
    const AnimationSource* animation = model ? model->GetAnimation() : nullptr;
    uint8_t saved = 0;
    if (extra) saved |= SavedExtra;
    if (!player || player->looping) saved |= SavedLoop;
    if (player && player->finished) saved |= SavedFinished;
    if (animation) saved |= SavedAnimation;
    stream.Write(&saved, sizeof saved);
    if (animation) {
        const auto* file = dynamic_cast<const Animation*>(animation);
        // The name of the loaded animation is preferred; the last requested name serves when the
        // source is not an Animation.
        WritePooledString(stream, file ? file->GetName() : animationName);
        const uint32_t time = player ? uint32_t(player->time) : 0;
        stream.Write(&time, sizeof time);
    }
    return WorldObject::Save(stream);
}

bool Deco::Load(Stream& stream) {
    DataReader in(stream, "deco save record");
    uint8_t saved = 0;
    PooledString name;
    uint32_t timeMs = 0;
    if (!in.U8(saved)) return false;
    // The time is kept in the record but not applied: the animation starts again from 0.
    if ((saved & SavedAnimation) && (!in.Text(name) || !in.U32(timeMs))) return false;
    // The entity's record that follows is read from the stream itself.
    in.Sync();
    if (model) {
        // The model is detached first, so that SyncSceneNode moves its root with the object again.
        model->isAttached = 0;
        if (SceneNode* root = model->GetNode(0)) root->AttachTo(nullptr);
        if (saved & SavedAnimation) PlayAnimation(name, (saved & SavedLoop) != 0);
        // Set after PlayAnimation, so that starting the animation cannot override the saved state.
        model->EnsurePlayer()->finished = (saved & SavedFinished) != 0;
    }
    return WorldObject::Load(stream);
}

const PooledString* Deco::GetTypeName() const {
    static const PooledString name("deco");
    return &name;
}

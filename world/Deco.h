#pragma once
// A placed object shown as a 3D model (type "deco"); every character class builds on it. It
// makes its model from "Model", dresses it with one material list by day and another by night,
// plays a looping animation and a texture animation on it, keeps the model's root node on the
// object's placement and saves its animation. It joins the World's update and draw lists when
// the level's objects finish. As a camera target it offers the placement it last gave its
// model.
#include "engine/core/PooledString.h"
#include "world/CameraTarget.h"
#include "world/DecoSettings.h"
#include "world/WorldObject.h"

#include <cstdint>
#include <memory>

class AnimatedModelInstance;
class ObjectScriptHooks;
class SceneNode;

class Deco : public WorldObject, public CameraTarget {
public:
    static constexpr float MinAnimationSpeed = 0.1f;
    static constexpr float MaxAnimationSpeed = 2.0f;
    // The cross-fade into a newly started animation.
    static constexpr int32_t AnimationFadeMs = 100;
    // The pose-evaluation mode a deco gives the model it makes.
    static constexpr int32_t DecoPoseMode = 2;
    // The bits of the saved state's flag byte.
    static constexpr uint8_t SavedExtra = 0x01;
    static constexpr uint8_t SavedLoop = 0x02;
    static constexpr uint8_t SavedFinished = 0x04;
    static constexpr uint8_t SavedAnimation = 0x08;

    explicit Deco(const LevelTypeDesc* typeRecord = nullptr);
    ~Deco() override;

    void LoadProperties() override;
    void FinishInit() override;
    void Update(uint32_t elapsedMs) override;
    void Draw() override;
    int Save(WritableStream& stream) override;
    bool Load(Stream& stream) override;
    const PooledString* GetTypeName() const override;
    int GetTypeIndex() const override { return typeIndex; }
    void SetHidden(bool hidden) override;
    void SetClipPlaying(bool playing) override;
    void SyncSceneNode(int flag) override;
    void OnClipPropertyChanged(EntityProperty& property, uint32_t keyTimeMs) override;
    ModelInstance* GetModelInstance() const override;

    // The model's node of that name, its world transform up to date; null without a model.
    virtual SceneNode* FindNode(const PooledString& name);
    // Starts the animation on the primary player with a cross-fade; the one already playing
    // starts again from 0 without one.
    virtual void PlayAnimation(const PooledString& name, bool loop);
    virtual const void* NullQuery() const { return nullptr; }
    // Where the object stands for others; riders answer with their mount's placement.
    virtual const Vec3& GetEffectivePosition() const;
    virtual const Quat& GetEffectiveRotation() const;

    SceneNode* FindTargetNode(const PooledString& name) override { return FindNode(name); }

    // The day list (true) or the night list onto the model; an empty list changes nothing.
    void ApplyMaterialSet(bool day);
    // Every entry of the day list becomes material, and the day list is applied.
    void SetAllMaterials(MaterialSource* material);
    void PreloadTextures();
    // Clamped to [MinAnimationSpeed, MaxAnimationSpeed].
    void SetAnimationSpeed(float speed);
    // Limited to the primary player's range end; 0 without a primary player.
    void SetAnimationTime(int32_t ms);
    void SetTextureAnimation(const PooledString& name);
    // Turns the model's root node to face the camera and gives it back.
    SceneNode* GetRotationFacingCameraTarget();

    AnimatedModelInstance* GetModel() const { return model; }
    const PooledString& GetAnimationName() const { return animationName; }
    const PooledString& GetTextureAnimationName() const { return textureAnimationName; }
    const MaterialList& GetDayMaterials() const { return dayMaterials; }
    const MaterialList& GetNightMaterials() const { return nightMaterials; }
    // Bound when the object has an "OnAnimatedScript" property and the environment runs scripts.
    ObjectScriptHooks* GetScriptHooks() const { return scriptHooks.get(); }
    const DecoModelSettings* GetModelSettings() const { return modelSettings.get(); }

    // The character classes clear it before loading: their model comes from their definition.
    bool createModelAtLoad = true;
    // A deco never sets it; the save records whether it is set.
    void* extra = nullptr;
    MaterialList dayMaterials;
    MaterialList nightMaterials;

    static inline int32_t typeIndex = 0;

    // Gives the deco a model made elsewhere; the model manager's own are destroyed through it,
    // others stay their maker's.
    void SetModel(AnimatedModelInstance* instance) { model = instance; }

protected:
    // From the model manager, with the animations and the LOD cut-off of the properties.
    void CreateModel(const PooledString& name);
    // Leaves the render scene and gives the model back to the model manager.
    void DestroyModel();

    PooledString animationName;
    PooledString textureAnimationName;
    AnimatedModelInstance* model = nullptr; // made and destroyed through the model manager
    bool daySeen = true;
    std::unique_ptr<ObjectScriptHooks> scriptHooks;
    int32_t savedPoseMode = 0;
    std::unique_ptr<DecoModelSettings> modelSettings;
    // The second target value that a deco never changes.
    uint32_t targetWord = 0;
};

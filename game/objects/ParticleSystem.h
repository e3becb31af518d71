#pragma once
// A placed particle system (type "ParticleSystem"): one effect taken from the level's particle
// template named by "Template" when the level finishes loading, kept at the object's placement
// and run while the object is enabled, shown, available and active at the time of day. A system
// whose effect burns out disables itself; enabling it again restarts the effect. It may follow
// a node of another object's model.
#include "scene/graph/SceneNode.h"
#include "world/WorldObject.h"

#include <cstdint>
#include <memory>

class ParticleEffect;
class ParticleEffectPool;

class ParticleSystem : public WorldObject {
public:
    explicit ParticleSystem(const LevelTypeDesc* typeRecord = nullptr);
    // The effect goes back to its pool, stopped.
    ~ParticleSystem() override;

    void LoadProperties() override;
    // Takes the effect and joins the update list; without the template the system stays inert.
    void FinishInit() override;
    void Update(uint32_t elapsedMs) override;
    const PooledString* GetTypeName() const override;
    void SetEnabled(bool enable) override;
    void SetHidden(bool hidden) override;
    int GetTypeIndex() const override { return typeIndex; }
    void SyncSceneNode(int flag) override;

    // The scene node the system follows; null detaches. The anchor is attached to the node, so
    // the node's destruction lets go of it and the system follows nothing.
    void AttachToNode(SceneNode* node) { anchor.AttachTo(node); }
    SceneNode* GetFollowedNode() const { return anchor.GetAttachTarget(); }

    int32_t GetTemplateId() const { return templateId; }
    ParticleEffectPool* GetPool() const { return pool; }
    ParticleEffect* GetEffect() const { return effect.get(); }

    static inline int32_t typeIndex = 0;

private:
    // Hidden or unavailable: inactive; else enabled: active and restarted; else inactive.
    void ApplyActivation();
    void FollowNode(SceneNode& node);
    void ReleaseEffect();

    ParticleEffectPool* pool = nullptr; // the level's template, not owned
    std::shared_ptr<ParticleEffect> effect;
    SceneNode anchor;
    int32_t templateId = 0;
};

#pragma once
// The spawned effects of the level: 30 slots, each playing a copy of an Effect definition as
// a pooled model with its materials and animation and a particle effect from the definition's
// pool, which follows the model or a node, and its impact sound. Impostor models turn about the
// vertical axis towards the camera. Slots spawned with autoRemove go once played out; the others
// stay until their owner removes them. Constructing it makes it the effect manager; the pointer is
// cleared when it goes.
#include "engine/core/InstanceHolder.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "sound/SoundEventPlayer.h"

#include <array>
#include <cstdint>
#include <memory>

class AnimatedModelInstance;
class Effect;
class ModelInstance;
class ParticleEffect;
class SceneNode;

struct EffectSlot {
    AnimatedModelInstance* model = nullptr; // from the model pool; null without a model
    const Effect* def = nullptr;            // not owned
    SceneNode* follow = nullptr;            // a node of another model, or null
    SoundEventPlayer sound;                 // the impact sound, kept with the model
    bool hasParticle = false;
    std::shared_ptr<ParticleEffect> effect; // kept after removal, replaced at the next spawn
    bool inUse = false;
    bool autoRemove = false;
    bool visible = false;
};

class EffectManager : public InstanceHolder<EffectManager> {
public:
    static constexpr int32_t SlotCount = 30;
    static constexpr int32_t LoopFadeMs = 100;

    EffectManager() = default;
    ~EffectManager();
    EffectManager(const EffectManager&) = delete;
    EffectManager& operator=(const EffectManager&) = delete;

    // Plays the definition in the lowest free slot; false (and no last spawn) when all are
    // taken. follow may be null.
    bool Spawn(const Effect& def, const Vec3& position, const Quat& rotation, bool autoRemove,
               SceneNode* follow);
    // At the origin, unturned, kept until removed; the slot or null.
    EffectSlot* SpawnAtOrigin(const Effect& def);
    // The slot of the last successful spawn, null after a failed one.
    EffectSlot* GetLastSpawned() const { return lastSpawned; }
    // Ends the effect: the model goes back to the pool, the particles stop, a looping impact
    // sound fades out over 100 ms (one-shots play to their end). Null is ignored.
    void Remove(EffectSlot* slot);
    void SetPosition(EffectSlot* slot, const Vec3& position);
    void SetRotation(EffectSlot* slot, const Quat& rotation);
    // Hidden slots are neither stepped nor removed automatically.
    void SetVisible(EffectSlot* slot, bool on);
    // The model goes away: slots following one of its nodes stop following.
    void ForgetModel(const ModelInstance* model);
    // Per logic step.
    void Update();
    // The same with a given step length in ms.
    void UpdateBy(int32_t stepMs);

    EffectSlot& GetSlot(int32_t i) { return slots[size_t(i)]; }
    int32_t GetLiveCount() const;
    uint32_t GetUpdateCount() const { return updateCount; }

    // The rotation that turns an impostor at position about the vertical axis towards the
    // camera; unchanged when the camera is straight above or below.
    static Quat FacingRotation(const Vec3& position, const Vec3& camera, const Quat& current);

private:
    void SpawnModel(EffectSlot& slot, const Vec3& position, const Quat& rotation);
    void SpawnParticles(EffectSlot& slot, const Vec3& position, const Quat& rotation);
    void UpdateSlot(EffectSlot& slot, int32_t stepMs);
    static bool AnimationDone(const EffectSlot& slot);

    std::array<EffectSlot, SlotCount> slots;
    EffectSlot* lastSpawned = nullptr;
    uint32_t updateCount = 0;
};

#pragma once
// An object the player can use (type "interactible"): a model with an interaction component
// that may have hit points and be destroyed with an explosion effect, a looping particle
// effect, a collision box and a minimum player level, and may be where a quest is given; such
// an object is seen only while its quest can be taken, and using it is how the quest begins.
// Every one is in the process-wide list of interactibles from construction; quest-giving ones
// are also in the quest-location list.
#include "game/combat/AimTarget.h"
#include "game/combat/DamageReceiver.h"
#include "game/objects/InteractionComponent.h"
#include "world/ClassWideList.h"
#include "world/Deco.h"

#include <cstdint>
#include <memory>
#include <vector>

class CollisionBody;
class Effect;
class ParticleEffect;
class ParticleEffectPool;
class Quest;

class Interactible : public Deco,
                     public InteractionComponent,
                     public AimTarget,
                     public DamageReceiver {
public:
    // The box of an object without a model.
    static constexpr float DefaultBoxSize = 2.0f;

    explicit Interactible(const LevelTypeDesc* typeRecord = nullptr);
    // Gives the particle effect back to its pool and leaves every list.
    ~Interactible() override;

    int GetTypeIndex() const override { return typeIndex; }
    const PooledString* GetTypeName() const override;
    void LoadProperties() override;
    void FinishInit() override;
    void Update(uint32_t elapsedMs) override;
    // The election stays callable beside it.
    using InteractionComponent::Update;
    // The load time, the health record, then the deco's record.
    int Save(WritableStream& stream) override;
    // False (logged, nothing applied) when the record is cut short or its health is not a
    // finite value within 0 .. maximum.
    bool Load(Stream& stream) override;
    void SetEnabled(bool enable) override;
    void SetHidden(bool hidden) override;
    void SyncSceneNode(int flag) override;
    // A hit while enabled, unless it is damage over time: OnHit, then Destroy when it kills.
    void OnDamage(Entity* attacker, Damage& damage, const WeaponInstance* source) override;
    // The health ratio; 1 for an object without maximum health.
    float GetHealthRatio() const;
    // The centre of the damage bounds.
    Vec3 GetTargetPoint() const override;
    // The quest's required-weapon popup when the player owns none of them, else OnInteract.
    void Use();
    // Drops the collision, plays the explosion and fires OnDestroy; the object stays.
    void Destroy();
    // Full health when there is a maximum; the collision stays as it is.
    void Restore();

    // The component's use operations.
    void Interact() override { Use(); }
    void OnDestroy() override { Destroy(); }

    // Not hidden, available, within the player's level, and with a quest only while the quest
    // can start.
    bool IsUsable() const;
    // The quest's energy cost of its linker's current iteration is within the player's energy;
    // an out-of-range iteration index is reset to 0 first.
    bool PassesEnergyTest();
    // The quest system links a quest to its location: the object becomes usable from the
    // saddle and joins the quest-location list once.
    void LinkQuest(Quest* linked);

    // IsUsable of every entry of the quest-location list, for the world map.
    static void UpdateAllAvailability();
    // Empties the lists before a level loads.
    static void ClearAll() {
        interactibles.ClearAll();
        questGivers.clear();
    }

    CollisionBody* GetCollisionBody() const { return collisionBody.get(); }
    const std::shared_ptr<ParticleEffect>& GetParticleEffect() const { return particleEffect; }
    const Effect* GetExplosionEffect() const { return explosionEffect; }
    int32_t GetLoadTime() const { return loadTime; }

    // The quest given here, or null; a quest giver is in the quest-giver list.
    Quest* quest = nullptr;
    bool questGiver = false;
    // The player's level the object asks for, 0-based ("LevelFilter" minus one).
    int32_t level = 0;
    int32_t nameTextId = 0;
    float explosionRadius = 0.0f;
    float explosionPush = 0.0f;

    static inline int32_t typeIndex = 0;
    static inline ClassWideList<Interactible> interactibles;
    // The quest-location list.
    static inline std::vector<Interactible*> questGivers;

protected:
    bool UsedOnArrival() const override { return quest != nullptr; }

private:
    void MakeCollisionBox();
    // Places and sizes the box by the model's bounds (2, 2, 2 at the position without one).
    void PlaceCollisionBox();
    // Off while hidden; on (restarted) when available and enabled; off otherwise.
    void FollowParticleState();
    void SetParticleOn(bool on);
    // The quest is running or cannot be taken: the model is shown only while it can.
    void UpdateQuestVisibility(bool usable);

    std::unique_ptr<CollisionBody> collisionBody;
    const Effect* explosionEffect = nullptr;
    int32_t loadTime = 0;
    uint32_t templateId = 0;
    ParticleEffectPool* particlePool = nullptr;
    std::shared_ptr<ParticleEffect> particleEffect;
    bool particleOn = false;
};

// Whether the entity is an interactible; false for null.
bool IsInteractible(const Entity* entity);

#pragma once
// A place to rest (type "Campsite"): a camp fire deco whose flame follows the time of day and,
// when used, the rest sequence. The player sits down at the deco's "MC_Dummy", the campsite
// becomes the registry's current one and the campsite menu opens; passing the time fades out,
// turns day and night and fades in again; getting up stands the player at the current
// campsite's "MC_Dummy" under its intro camera, makes the campsite the checkpoint and asks for
// a progress save. The rest state is not saved.
#include "engine/core/PooledString.h"
#include "game/objects/InteractionComponent.h"
#include "world/WorldObject.h"

#include <cstdint>

class Actor;
class Camera;
class Campsite;
class Deco;
class Effect;
struct EffectSlot;

// What the gameplay state provides: cinematic mode, the screen fade, the HUD mode, the campsite
// menu (which acts on the campsite it is given and forgets it when it goes) and the deferred
// progress save. Unset hooks do nothing and answer false or 0.
struct CampsiteGameHooks {
    bool (*isCinematic)() = nullptr;
    void (*setCinematic)(bool on, bool skippable, bool noFastForward) = nullptr;
    void (*startFade)(int32_t kind, int32_t durationMs, float strength) = nullptr;
    bool (*isFadeFinished)() = nullptr;
    int32_t (*getHudMode)() = nullptr;
    void (*openCampsiteMenu)(Campsite* campsite) = nullptr;
    void (*requestSave)() = nullptr;
    void (*campsiteGone)(Campsite* campsite) = nullptr;
};

class Campsite : public WorldObject, public InteractionComponent {
public:
    // The rest sequence.
    static constexpr int32_t Idle = 0;
    static constexpr int32_t SittingDown = 1;
    static constexpr int32_t Resting = 2;
    static constexpr int32_t PassingToNight = 3;
    static constexpr int32_t PassingToDay = 4;
    static constexpr int32_t GettingUp = 5;
    // Fired on the interaction hooks when the player gets up.
    static constexpr int32_t OnEnterEvent = 0;
    static constexpr int32_t FadeIn = 1;
    static constexpr int32_t FadeOut = 2;
    static constexpr int32_t FadeMs = 1500;
    static constexpr float FadeStrength = 1.0f;
    static constexpr int32_t HudPlaying = 0;

    static inline CampsiteGameHooks gameHooks;

    explicit Campsite(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}
    // Stops the fire; neither the registry nor the menu keeps the campsite.
    ~Campsite() override;

    int GetTypeIndex() const override { return typeIndex; }
    const PooledString* GetTypeName() const override;
    void LoadProperties() override;
    void Update(uint32_t elapsedMs) override;
    using InteractionComponent::Update;
    // Every disabling also puts the fire out.
    void SetEnabled(bool enable) override;
    // The deco's model instance.
    ModelInstance* GetModelInstance() const override;

    // Sits the player down here.
    void Interact() override;
    // Switches the rest sequence; states outside 0..5 are ignored.
    void SetRestState(int32_t state);
    int32_t GetRestState() const { return restState; }

    int32_t GetGlobalId() const { return globalId; }
    Deco* GetDeco() const { return campDeco; }
    Camera* GetIntroCamera() const { return introCamera; }
    bool IsMenuOpened() const { return menuOpened; }
    const EffectSlot* GetDayEffect() const { return dayEffectInstance; }
    const EffectSlot* GetNightEffect() const { return nightEffectInstance; }

    static inline int32_t typeIndex = 0;

private:
    void UpdateFire();
    void StopFire();
    void SitDown();
    void GetUp();
    // The World's player, taken again at each use: a player that went is never used.
    Entity* LivePlayer();
    Actor* PlayerActor();

    int32_t restState = Idle;
    Entity* player = nullptr;
    Deco* campDeco = nullptr;
    PooledString decoAnimationStart;
    PooledString decoAnimationIdle;
    PooledString playerStartAnimation;
    PooledString playerIdleAnimation;
    PooledString playerEndAnimation;
    PooledString savedDecoAnimation;
    Camera* introCamera = nullptr;
    const Effect* dayEffect = nullptr;
    const Effect* nightEffect = nullptr;
    EffectSlot* dayEffectInstance = nullptr;
    EffectSlot* nightEffectInstance = nullptr;
    bool menuOpened = false;
    int32_t globalId = 0;
};

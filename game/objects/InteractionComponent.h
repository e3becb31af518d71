#pragma once
// The interaction link of an object the player can come near and use (characters, vehicles,
// interactibles, interaction triggers, turrets and the activity objects): the radius within
// which it can be used, the player's squared distance at the last update, and the owner's
// script hooks, through which its interact, hit, kill and destroy events fire.
//
// The player holds at most one current interaction: each step the World hands it over to the
// previous interaction and clears it, and every usable owner's Update then runs the election:
// the nearest component within its own radius wins, a tie keeps the one elected first. The
// running candidate is the player's current interaction itself, so the election keeps no list.
#include "game/script/EntityScriptHooks.h"

#include <cstdint>
#include <memory>

class Actor;
class Damage;
class Entity;
class Player;
class QuestLinker;
class QuestStep;
class WeaponInstance;

// What the gameplay state provides when the player walks into the location of its current quest
// step or of its linked quest: starting the quest the player accepted, clearing the step or the
// linked quest. Unset hooks do nothing.
struct InteractionGameHooks {
    void (*startAcceptedQuest)() = nullptr;
    void (*clearCurrentStep)() = nullptr;
    void (*clearLinkedQuest)() = nullptr;
};

class InteractionComponent {
public:
    static constexpr float UseRadius = 1.0f;
    static constexpr float TalkRadius = 2.0f;
    static constexpr float NoticeRadius = 4.0f;
    // The interaction radius and the use-icon height after Init.
    static constexpr float DefaultRadius = 2.0f;
    static constexpr float DefaultIconOffset = 1.0f;
    // Script events the component fires for its owner.
    static constexpr int32_t OnHitEvent = 8;
    static constexpr int32_t OnInteractEvent = 18;
    static constexpr int32_t OnKillEvent = 19;
    static constexpr int32_t OnDestroyEvent = 20;
    // The key the player's controller sends to the current interaction's OnKey.
    static constexpr int32_t SecondUseKey = 14;
    // The distance before the first update, and without a player.
    static constexpr float FarDistanceSq = 1.0e30f;

    static inline InteractionGameHooks gameHooks;

    InteractionComponent() = default;
    // Neither the player's current nor its previous interaction any more.
    virtual ~InteractionComponent();
    InteractionComponent(const InteractionComponent&) = delete;
    InteractionComponent& operator=(const InteractionComponent&) = delete;

    // Binds the owner and sets the radii; withHooks compiles the owner's event properties into
    // script hooks on the world's script host (the owner's own hooks when it has them already).
    void Init(Entity* boundOwner, bool withHooks);
    // The per-step range test and election; owners call it while they are usable.
    virtual void Update();
    // The squared distance from the owner to the world's player (its mount's place while it
    // rides), stored and returned.
    float UpdateDistance();

    // The use operations, which owners replace by kind: Interact fires OnInteract; OnKey hears
    // the player's second use key; damage is a hit; kill and destruction fire their events.
    virtual void Interact() { FireOnInteract(); }
    virtual void OnKey(int32_t key) { (void)key; }
    virtual void OnDamage(Entity* attacker, Damage& damage, const WeaponInstance* source);
    virtual void OnHit(Entity* attacker, Damage& damage, const WeaponInstance* source);
    virtual void OnKill() { FireOnKill(); }
    virtual void OnDestroy() { FireOnDestroy(); }

    // Fires a script event of the owner's hooks: the hooks' answer, 0 without hooks.
    int32_t FireEvent(int32_t event, Entity* other = nullptr);
    int32_t FireOnInteract() { return FireEvent(OnInteractEvent); }
    int32_t FireOnHit() { return FireEvent(OnHitEvent); }
    virtual int32_t FireOnKill() { return FireEvent(OnKillEvent); }
    int32_t FireOnDestroy() { return FireEvent(OnDestroyEvent); }

    // Both the radius and its square.
    void SetRadius(float r) {
        radius = r;
        radiusSq = r * r;
    }

    // Makes the component (or none) the player's current interaction. Reaching the location of
    // the gameplay state's current quest step or linked quest starts that instead, and the
    // current interaction stays as it is; a quest-giving interactible that has just come into
    // range is used first.
    static void SetActiveInteraction(InteractionComponent* component);
    // Clears the player's current interaction when it is this one; owners call it when they
    // stop being usable.
    void ClearActiveInteractionIfCurrent();
    // The World's step: the current interaction becomes the previous one and is cleared.
    static void HandOver(Player& player);
    // The world's player's current interaction, or null.
    static InteractionComponent* GetCurrent();

    // Null until Init with hooks.
    EntityScriptHooks* GetHooks() const { return eventHooks; }
    Entity* GetInteractionOwner() const { return interactionOwner; }
    float GetPlayerDistanceSq() const { return playerDistanceSq; }

    float radii[3] = {0.0f, 0.0f, 0.0f};
    float playerDistanceSq = FarDistanceSq;
    float radius = 0.0f;
    float radiusSq = 0.0f;
    float iconOffset = 0.0f;
    // No behaviour reads it; interaction triggers clear it.
    bool interactionEnabled = true;
    // While the player rides, the controller offers only a current interaction with this set.
    bool usableFromSaddle = false;

protected:
    // Whether using the component on coming into range starts its quest: quest-giving
    // interactibles answer it.
    virtual bool UsedOnArrival() const { return false; }

private:
    // Names of their own: the owners' other bases have an owner and hooks too.
    Entity* interactionOwner = nullptr; // not owned
    // The owner as a character, found once: the distance is measured from its mount.
    const Actor* ownerActor = nullptr;
    EntityScriptHooks* eventHooks = nullptr;
    std::unique_ptr<EntityScriptHooks> ownEventHooks;
};

#pragma once
// The interaction link of an object the player can come near (characters and vehicles): the
// radii within which it can be used, talked to and noticed, the player's squared distance at
// the last update, and the owner's script hooks, through which its interact, hit, kill and
// trigger events fire.
#include "game/script/EntityScriptHooks.h"

#include <cstdint>
#include <memory>

class Entity;

class InteractionComponent {
public:
    static constexpr float UseRadius = 1.0f;
    static constexpr float TalkRadius = 2.0f;
    static constexpr float NoticeRadius = 4.0f;
    // Script events the component fires for its owner.
    static constexpr int32_t OnHitEvent = 8;
    static constexpr int32_t OnInteractEvent = 18;
    static constexpr int32_t OnKillEvent = 19;
    // The distance before the first update, and without a player.
    static constexpr float FarDistanceSq = 1.0e30f;

    InteractionComponent() = default;
    virtual ~InteractionComponent() = default;
    InteractionComponent(const InteractionComponent&) = delete;
    InteractionComponent& operator=(const InteractionComponent&) = delete;

    // Binds the owner and sets the radii; withHooks compiles the owner's event properties into
    // script hooks on the world's script host (the owner's own hooks when it has them already).
    void Init(Entity* boundOwner, bool withHooks);
    // The player's distance; the player's current interaction comes with the player's
    // interaction handling.
    virtual void Update() { UpdateDistance(); }
    // The squared distance from the owner to the world's player, stored and returned.
    float UpdateDistance();
    // Fires a script event of the owner's hooks: the hooks' answer, 0 without hooks.
    int32_t FireEvent(int32_t event, Entity* other = nullptr);
    int32_t FireOnInteract() { return FireEvent(OnInteractEvent); }
    int32_t FireOnHit() { return FireEvent(OnHitEvent); }
    virtual int32_t FireOnKill() { return FireEvent(OnKillEvent); }

    // Null until Init with hooks.
    EntityScriptHooks* GetHooks() const { return hooks; }
    Entity* GetInteractionOwner() const { return owner; }
    float GetPlayerDistanceSq() const { return playerDistanceSq; }

    float radii[3] = {0.0f, 0.0f, 0.0f};
    float playerDistanceSq = FarDistanceSq;
    bool usableFromSaddle = false;

private:
    Entity* owner = nullptr; // not owned
    EntityScriptHooks* hooks = nullptr;
    std::unique_ptr<EntityScriptHooks> ownHooks;
};

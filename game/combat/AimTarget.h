#pragma once
// A point on a character that aiming can lock on to. An aim target is in the process-wide list
// from construction; its owner takes it out while it cannot be aimed at (a hidden or disabled
// character) and puts it back. The list is emptied before a level loads. Leaving the list cuts
// what the game keeps of the target: homing shots forget it and the player drops it as lock.
#include "engine/core/Vec3.h"
#include "world/ClassWideList.h"

class Entity;
class SceneNode;

class AimTarget {
public:
    // The least squared size of the near-ray test.
    static constexpr float MinSize = 0.25f;
    // How far above its owner's position a target without a chest dummy is aimed at.
    static constexpr float DefaultAimHeight = 1.3f;

    AimTarget() { RegisterAimTarget(); }
    // Leaves the list; the player controller drops it as lock and as auto-aim target.
    virtual ~AimTarget();
    AimTarget(const AimTarget&) = delete;
    AimTarget& operator=(const AimTarget&) = delete;

    // Appends the target once; a registered target stays where it is.
    void RegisterAimTarget() {
        if (!aimRegistered) aimTargets.Add(this);
        aimRegistered = true;
    }
    // Out of the list, forgotten by the homing shots and dropped as the player's lock.
    void UnregisterAimTarget();
    bool IsAimTargetRegistered() const { return aimRegistered; }

    // Binds the target to its owner: the chest dummy of the owner's model and the size from the
    // model's bounding box. Without a model only the owner is kept.
    void SetupAimTarget(Entity* owner);
    Entity* GetAimOwner() const { return aimOwner; }
    // The chest dummy's world position, else 1.3 above the owner's position.
    virtual Vec3 GetTargetPoint() const;
    // Whether the target lies within scale x its size of the segment a..b; distanceSquared
    // gets the squared distance, unchanged when the target lies at or behind a (or a == b).
    bool IsNearRay(const Vec3& a, const Vec3& b, float& distanceSquared, float scale) const;
    // Whether the target lies under the screen centre, the crosshair's ray.
    bool IsUnderCrosshair() const;

    // The user's aim-assist settings, read through the installed hook (on and 1.0 without).
    struct AimAssist {
        bool on = true;
        float factor = 1.0f;
    };
    static AimAssist GetAimAssist() { return aimAssistHook ? aimAssistHook() : AimAssist{}; }
    static inline AimAssist (*aimAssistHook)() = nullptr;
    // Told when a target leaves the list: the projectile pool's homing shots forget it.
    static inline void (*unregisteredHook)(const AimTarget* target) = nullptr;

    static inline ClassWideList<AimTarget> aimTargets;

    Entity* aimOwner = nullptr;
    // The owner model's "Body_Chest_Dummy" node, or null.
    SceneNode* aimNode = nullptr;
    // The squared size used by the near-ray test.
    float aimSize = 0.0f;

private:
    bool aimRegistered = false;
};

class Actor;

// The player's auto-aim: along the camera ray for the firearm's projectile range (10 units with
// a melee weapon, no weapon or a firearm without a primary projectile).
AimTarget* FindAutoAimTarget(const Actor& actor, bool* enemyNear);
// The target near the camera ray through the screen point, in range beyond the actor, that the
// line of sight reaches; null when none. enemyNear (when asked) tells whether a bashable NPC
// stands within 2 units of the actor.
AimTarget* FindAimTargetOnRay(const Actor& actor, float screenX, float screenY, float range,
                              bool* enemyNear);

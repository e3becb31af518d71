#pragma once
// A mounted gun (type "Turret"). The player uses it at range like any other nearby object: the
// player then stands one unit behind the gun and turns with it, the view blends to the weapon's
// aim camera and the controller hands its drags and fire input to the gun. Yaw and pitch stay
// within half the turret's horizontal and vertical ranges; the weapon never uses ammunition.
// Hits and the kill reach the script hooks; a killed turret stays usable. A turret whose
// "Weapon" names no weapon definition, or whose weapon links no aim camera, is never usable.
#include "engine/core/PooledString.h"
#include "engine/core/Vec3.h"
#include "game/combat/AimTarget.h"
#include "game/combat/DamageReceiver.h"
#include "game/combat/WeaponHandler.h"
#include "game/objects/InteractionComponent.h"
#include "world/Deco.h"

#include <cstdint>
#include <memory>

class Actor;
class Camera;
class CollisionBody;
class WeaponDef;

class Turret : public Deco,
               public InteractionComponent,
               public AimTarget,
               public DamageReceiver,
               public WeaponHandler {
public:
    // Solid and not climbable.
    static constexpr uint32_t BodyFlags = 0x1001;
    // The user's actions: standing at the gun, firing it.
    static constexpr int32_t AtGunAction = 43;
    static constexpr int32_t FiringAction = 44;
    // How far behind the gun the user stands, and how far ahead the player's camera looks.
    static constexpr float UserDistance = 1.0f;
    static constexpr float LookAheadDistance = 999.0f;
    // Smaller moves of the user or the aim camera are not written.
    static constexpr float MoveTolerance = 5e-5f;
    static constexpr int32_t AttackFadeMs = 100;
    static constexpr float DegreesToRadians = 0.017453292f;

    explicit Turret(const LevelTypeDesc* typeRecord = nullptr);
    ~Turret() override;

    void LoadProperties() override;
    void FinishInit() override;
    void Update(uint32_t elapsedMs) override;
    using InteractionComponent::Update;
    const PooledString* GetTypeName() const override;
    int GetTypeIndex() const override { return typeIndex; }
    // Using the turret at range takes the gun, the second use key lets go; no OnInteract fires.
    void Interact() override { Use(); }
    void OnKey(int32_t /*key*/) override { Release(); }
    // Disabling or hiding also stops offering the turret as the player's interaction.
    void SetEnabled(bool enable) override;
    void SetHidden(bool hide) override;
    // A disabled turret ignores hits; otherwise OnHit, the damage, and OnDestroy on a kill.
    void OnDamage(Entity* attacker, Damage& damage, const WeaponInstance* source) override;
    // The world position of the model's root node (the object's own without a model).
    const Vec3& GetTargetPosition() const override;

    // The player takes the gun: the aim camera moves to the model's "Weapon_Dummy" and follows
    // the turret. False (nothing changes) while in use or when the turret is not usable.
    bool Use();
    // The user lets go (the player's action key).
    void Release();
    // The character at the gun, or none; the player's controller enters or leaves turret mode.
    void SetUser(Actor* character);
    // The controller's drag: yaw turns by -dx, pitch by +dy; the next update clamps.
    void AddAim(float dx, float dy) {
        yaw -= dx;
        pitch += dy;
    }
    // Set while the fire input is held; the next update fires and clears it.
    void RequestFire() { fireRequest = true; }
    // A weapon definition with an aim camera.
    bool IsUsable() const;
    // The weapon's aim camera, or null.
    Camera* GetAimCamera() const;
    float GetHealthRatio() const { return 1.0f; }

    // The weapon's owner hooks: a turret never reloads and has no empty click.
    void StartReload() override {}
    void OnOutOfAmmo() override {}

    bool IsInUse() const { return inUse; }
    Actor* GetUser() const { return user; }
    const WeaponDef* GetWeapon() const { return weapon; }
    CollisionBody* GetCollisionBody() const { return body.get(); }
    float GetYaw() const { return yaw; }
    float GetPitch() const { return pitch; }
    const Vec3& GetAimDirection() const { return aimDirection; }
    bool IsFireRequested() const { return fireRequest; }

    PooledString attackAnimation;
    int32_t nameTextId = 0;
    // Half of AngleHorizontal and AngleVertical, degrees.
    float halfHorizontal = 0.0f;
    float halfVertical = 0.0f;

    static inline int32_t typeIndex = 0;

private:
    void CreateBody();
    void StartAttackAnimation();
    // The user's turn and place behind the gun at the rotation U (yaw, then the object's).
    void PlaceUser(const Quat& userRotation);
    // The model's root node world position, or the object's.
    Vec3 GunPosition() const;

    Actor* user = nullptr; // not owned
    bool userIsPlayer = false;
    std::unique_ptr<CollisionBody> body;
    const WeaponDef* weapon = nullptr; // definitions outlive the level's objects
    bool inUse = false;
    bool fireRequest = false;
    float yaw = 0.0f;
    float pitch = 0.0f;
    Vec3 aimDirection{0.0f, -1.0f, 0.0f};
    mutable Vec3 gunPosition;
};

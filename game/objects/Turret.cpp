/*
 * Runs a gun that a character can occupy, from reading its properties to aiming and firing it. Use
 * checks that the gun is free, prepares the aim camera and calls SetUser, which brings the
 * player's controller into turret mode. Input then only gathers in yaw, pitch and fireRequest;
 * Update turns it into the gun's rotation, the user's place, the camera's look target and a shot.
 * The weapon link is found while properties load, but its aim camera is checked later, so
 * usability is asked afresh through IsUsable.
 */
#include "game/objects/Turret.h"

#include "engine/core/Log.h"
#include "game/characters/Actor.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/combat/WeaponDef.h"
#include "game/objects/ModelBox.h"
#include "game/objects/camera/Camera.h"
#include "game/objects/camera/CameraController.h"
#include "game/objects/camera/CameraManager.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/Animation.h"
#include "scene/animation/AnimationCache.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionWorld.h"
#include "world/LevelScene.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace {

// The barrel points along -y in the gun's own space, so a user behind it stands along +y. Both
// axes are turned by the gun's rotation before use.
constexpr Vec3 BarrelAxis{0.0f, -1.0f, 0.0f};
constexpr Vec3 BehindAxis{0.0f, Turret::UserDistance, 0.0f};
// The box of a turret without a model: full edge lengths.
constexpr Vec3 PlainBoxSize{2.0f, 2.0f, 2.0f};

Vec3 Rotated(const Quat& q, const Vec3& v) {
    Vec3 out;
    QuaternionRotateVector(out, q, v);
    return out;
}

// A vector of zero length, or one whose length is not a number, fails the comparison and yields
// BarrelAxis instead of a division by zero.
Vec3 Normalised(const Vec3& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? Vec3{v.x / length, v.y / length, v.z / length} : BarrelAxis;
}

bool Differs(const Vec3& a, const Vec3& b) {
    return std::fabs(a.x - b.x) > Turret::MoveTolerance ||
           std::fabs(a.y - b.y) > Turret::MoveTolerance ||
           std::fabs(a.z - b.z) > Turret::MoveTolerance;
}

// Both 90 and -90 give 45, so Update can clamp to -45..45 with the lower bound never above the
// upper one. A value that is not finite gives 0, which locks that axis.
float HalfRange(float degrees) {
    return std::isfinite(degrees) ? std::fabs(degrees) / 2.0f : 0.0f;
}

const Quat& RotationOf(const Entity& entity) {
    const Quat* rotation = entity.GetRotation();
    return rotation ? *rotation : Entity::IdentityRotation;
}

// The controller that drives this character, when it is the player's.
PlayerController* ControllerOf(const Actor* character) {
    PlayerController* controller = PlayerController::GetInstance();
    return controller && character && controller->GetControlledPlayer() == character ? controller
                                                                                     : nullptr;
}

} // namespace

Turret::Turret(const LevelTypeDesc* typeRecord) : Deco(typeRecord) {}

Turret::~Turret() {
    // The controller keeps no pointer to a turret that goes; the cameras may be gone already.
    if (PlayerController* controller = PlayerController::GetInstance();
        controller && controller->turret == this)
        controller->LeaveTurret(false);
    // The collision world holds a raw pointer to the body, so it is taken out before the
    // unique_ptr frees it, and only from the world it is registered in.
    CollisionWorld* world = CollisionWorld::GetInstance();
    if (body && world && body->world == world) world->RemoveObject(body.get());
}

const PooledString* Turret::GetTypeName() const {
    static const PooledString name("Turret");
    return &name;
}

void Turret::LoadProperties() {
    Deco::LoadProperties();
    SetupAimTarget(this);
    InteractionComponent::Init(this, true);

    static const PooledString iconOffsetName("IconOffset"), radiusName("InteractRadius"),
        hitPointsName("HitPoints"), collisionName("HasCollision"), attackName("AttackAnimation"),
        nameTextName("nameTextID"), weaponName("Weapon"), horizontalName("AngleHorizontal"),
        verticalName("AngleVertical");
    // The defaults are set before the reads, so a record without these keys still gets a usable
    // offset and radius.
    iconOffset = DefaultIconOffset;
    float interactRadius = DefaultRadius;
    GetFloatProperty(iconOffsetName, iconOffset);
    GetFloatProperty(radiusName, interactRadius);
    SetRadius(interactRadius);

    int32_t hitPoints = 0;
    GetIntProperty(hitPointsName, hitPoints);
    InitDamage(float(hitPoints), 0, this);

    bool hasCollision = false;
    GetBoolProperty(collisionName, hasCollision);
    if (hasCollision) CreateBody();

    GetStringProperty(attackName, attackAnimation);
    GetIntProperty(nameTextName, nameTextId);

    // The weapon: only a weapon definition serves, and only one that links an aim camera
    // makes the turret usable.
    int32_t weaponId = 0;
    GetIntProperty(weaponName, weaponId);
    LevelScene* scene = LevelScene::GetCurrent();
    // The id is tested for being positive before the cast to unsigned, so a negative one cannot
    // turn into a large id. An id that finds nothing gives null, and the cast below passes null
    // on.
    Entity* linked = scene && weaponId > 0 ? scene->entities.FindById(uint32_t(weaponId)) : nullptr;
    weapon = dynamic_cast<const WeaponDef*>(linked);
    SetOwner(this);
    if (weapon) {
        AllocateSlots(1);
        SetWeapon(0, weapon);
        SelectWeapon(0, false, false);
    } else {
        LogPrintf("Turret %d: Weapon %d names no weapon definition; the turret cannot be used",
                  int(GetId()), int(weaponId));
    }
    // Shots never take from the loaded rounds, so the gun never reloads.
    consumesAmmo = false;

    // Has to follow the read of attackAnimation, whose name it looks up.
    StartAttackAnimation();
    inUse = false;
    fireRequest = false;
    yaw = 0.0f;
    pitch = 0.0f;
    // Gives the aim a valid direction from the placement alone, since Update does not compute one
    // until somebody is at the gun.
    aimDirection = Normalised(Rotated(RotationOf(*this), BarrelAxis));

    float horizontal = 0.0f, vertical = 0.0f;
    GetFloatProperty(horizontalName, horizontal);
    GetFloatProperty(verticalName, vertical);
    // A range is a width: a negative one counts as its size, one that is no number as none.
    halfHorizontal = HalfRange(horizontal);
    halfVertical = HalfRange(vertical);
}

// The box comes from the model's bounds, which are refreshed first so that they match the current
// placement. ModelOwnBox also replaces the position, as the centre of the box need not be the
// object's origin. Without a model the box is 2 by 2 by 2 at the object's position.
void Turret::CreateBody() {
    Vec3 position = GetPosition() ? *GetPosition() : ZeroVector;
    Vec3 size = PlainBoxSize;
    if (AnimatedModelInstance* m = GetModel()) {
        m->UpdateHierarchyAndBounds();
        ModelOwnBox(*m, position, RotationOf(*this), position, size);
    }
    body = std::make_unique<CollisionBody>(CollisionBody::KindBox, BodyFlags, position,
                                           RotationOf(*this), size);
    body->Refresh();
    body->owner = this;
    if (CollisionWorld* world = CollisionWorld::GetInstance()) world->AddObject(body.get());
}

// Leaves the player stopped on the attack clip; from then on the pose changes through the
// SetAnimationTime calls in Update. An empty or unknown name leaves the model's animation as it
// was.
void Turret::StartAttackAnimation() {
    AnimatedModelInstance* m = GetModel();
    if (!m) return;
    // The turret sets the animation's time itself, from its user's.
    m->EnsurePlayer()->playing = false;
    AnimationCache* cache = AnimationCache::GetInstance();
    Animation* animation =
        cache && attackAnimation.Length() > 0 ? cache->GetAnimation(attackAnimation) : nullptr;
    if (animation) m->SetAnimation(animation, AttackFadeMs, true);
}

void Turret::FinishInit() {
    // Every definition has read its links by now.
    if (weapon && !weapon->aimCameraPos)
        LogPrintf("Turret %d: its weapon %d links no aim camera; the turret cannot be used",
                  int(GetId()), int(weapon->GetId()));
    Deco::FinishInit();
    // The receiver took its sphere when the properties loaded, before the model stood in its
    // place: without this a shot at the level's origin would strike the gun.
    if (AnimatedModelInstance* m = GetModel()) m->UpdateHierarchyAndBounds();
    RefreshBoundsFromModel();
}

bool Turret::IsUsable() const {
    return weapon && weapon->aimCameraPos;
}

Camera* Turret::GetAimCamera() const {
    return weapon ? weapon->aimCameraPos : nullptr;
}

// The root's world matrix is refreshed before it is read, because Update may just have turned the
// node. Elements 12 to 14 hold the translation.
Vec3 Turret::GunPosition() const {
    SceneNode* root = model ? model->GetNode(0) : nullptr;
    if (!root) return GetPosition() ? *GetPosition() : ZeroVector;
    root->RefreshWorldMatrix();
    const float* m = root->worldMatrix.m;
    return {m[12], m[13], m[14]};
}

// The caller gets a reference to a member that the next call overwrites, so a position to be kept
// has to be copied.
const Vec3& Turret::GetTargetPosition() const {
    gunPosition = GunPosition();
    return gunPosition;
}

void Turret::Update(uint32_t elapsedMs) {
    Deco::Update(elapsedMs);
    if (IsUsable()) InteractionComponent::Update();
    // A player that left the level leaves the gun.
    if (userIsPlayer) {
        World* world = World::GetInstance();
        // Only the pointers are compared here, since the old user may no longer exist. It is
        // forgotten before SetUser runs, so code reached through LeaveTurret already finds no
        // user.
        if (!world || world->GetPlayer() != static_cast<Entity*>(user)) {
            user = nullptr;
            userIsPlayer = false;
            SetUser(nullptr);
        }
    }
    if (!inUse || !user) return;

    // The clamped values are stored back, so drags past the limit do not pile up: with a half
    // range of 45, a yaw of 60 becomes 45 and a drag the other way takes effect at once.
    yaw = std::clamp(yaw, -halfHorizontal, halfHorizontal);
    pitch = std::clamp(pitch, -halfVertical, halfVertical);
    // Yaw about z, then pitch about the turned x axis.
    Quat gun;
    QuaternionFromAngles(gun, pitch * DegreesToRadians, yaw * DegreesToRadians);
    const Quat& placement = RotationOf(*this);
    Quat gunInWorld;
    // The gun's own turn is applied first and the placement second, so the ranges are measured
    // from the way the turret was placed in the level.
    QuaternionMultiply(gunInWorld, placement, gun);
    if (SceneNode* root = model ? model->GetNode(0) : nullptr) root->SetRotation(gunInWorld);
    aimDirection = Rotated(gunInWorld, BarrelAxis);

    Quat turn, userRotation;
    // The user gets the yaw without the pitch, so the body turns with the gun but does not tilt
    // when the barrel is raised or lowered.
    QuaternionFromAngles(turn, 0.0f, yaw * DegreesToRadians);
    QuaternionMultiply(userRotation, placement, turn);
    PlaceUser(userRotation);

    if (userIsPlayer) {
        CameraManager* cameras = CameraManager::GetInstance();
        if (CameraController* active = cameras ? cameras->GetActiveController() : nullptr) {
            // The look target lies far along the barrel from the gun itself, so the view follows
            // the aim direction rather than a nearby point.
            const Vec3 from = GunPosition();
            active->SetLookAtTarget(Vec3{from.x + aimDirection.x * LookAheadDistance,
                                         from.y + aimDirection.y * LookAheadDistance,
                                         from.z + aimDirection.z * LookAheadDistance},
                                    0, 1.0f, false, false);
        }
    }
    UpdateWeaponSound();

    int32_t wanted = AtGunAction;
    if (fireRequest) {
        TryFire(nullptr, nullptr, false);
        // Cleared after one attempt, whether or not a shot came out; continued fire needs a new
        // request before each update.
        fireRequest = false;
        const AnimationPlayer* userPlayer = user->GetAnimationPlayer();
        // The gun's clip copies the time of the user's animation, which keeps both in step.
        // Without a request it is held at 0.
        SetAnimationTime(userPlayer ? userPlayer->time : 0);
        wanted = FiringAction;
    } else {
        SetAnimationTime(0);
    }
    // The action is started only when the current state has another label; otherwise each update
    // would ask for it again.
    const ActorStateDef* state = user->currentState;
    // An action id is the label of the states that play it.
    if (!state || state->stateLabel != wanted) user->PlayAction(wanted);
}

// Only x and y follow the gun; z stays the user's own. With no rotation and the gun at (10, 5),
// the user stands at (10, 6). For a linked entity the current place is the link's local offset,
// otherwise the transform's position.
void Turret::PlaceUser(const Quat& userRotation) {
    const EntityParentLink* link = user->GetParentLink();
    const Transform* t = user->GetTransform();
    const Vec3 current = link ? link->localOffset : t ? t->position : ZeroVector;
    const Vec3 gun = GunPosition();
    const Vec3 behind = Rotated(userRotation, BehindAxis);
    const Vec3 at{gun.x + behind.x, gun.y + behind.y, current.z};
    // The entity's own placement compares exactly for the rotation and within the tolerance
    // for the position, and brings its subtree up to date when either changed.
    user->SetTransform(at, userRotation, user->GetScale());
}

// The tests that can fail come before the first change, so a refusal leaves the camera and the
// user untouched. IsUsable also guarantees that the camera pointer below is not null.
bool Turret::Use() {
    if (inUse || !IsUsable()) return false;
    World* world = World::GetInstance();
    auto* player = dynamic_cast<Actor*>(world ? world->GetPlayer() : nullptr);
    if (!player) return false;
    Camera* camera = GetAimCamera();
    static const PooledString weaponDummy("Weapon_Dummy");
    const SceneNode* dummy = FindNode(weaponDummy);
    Vec3 at = GunPosition();
    if (dummy) at = {dummy->worldMatrix.m[12], dummy->worldMatrix.m[13], dummy->worldMatrix.m[14]};
    const EntityParentLink* link = camera->GetParentLink();
    const Transform* t = camera->GetTransform();
    const Vec3 current = link ? link->localOffset : t ? t->position : ZeroVector;
    // The camera hangs on the weapon definition, which other turrets may link too, so its place is
    // checked on each use. A difference of 0.00003 on an axis is within the tolerance and writes
    // nothing.
    if (Differs(at, current)) {
        const Quat rotation = link ? link->localRotation : RotationOf(*camera);
        camera->SetTransform(at, rotation, camera->GetScale());
    }
    // Set before SetUser, so the camera already follows this turret when the controller enters
    // turret mode.
    camera->settings.target1 = static_cast<CameraTarget*>(this);
    SetUser(player);
    return true;
}

// inUse changes before the controller is called, so a Release reached from LeaveTurret returns at
// once instead of recursing. The user pointer changes after the call. A character that is not the
// player also ends turret mode if the controller was still on this gun.
void Turret::SetUser(Actor* character) {
    inUse = character != nullptr;
    const bool isPlayer = dynamic_cast<Player*>(character) != nullptr;
    if (isPlayer) {
        if (PlayerController* controller = ControllerOf(character)) controller->EnterTurret(this);
    } else if (PlayerController* controller = PlayerController::GetInstance();
               controller && controller->turret == this) {
        controller->LeaveTurret();
    }
    user = character;
    userIsPlayer = isPlayer;
    fireRequest = false;
}

void Turret::Release() {
    if (inUse) SetUser(nullptr);
}

void Turret::OnDamage(Entity* attacker, Damage& damage, const WeaponInstance* source) {
    if (!IsEnabled()) return;
    FireOnHit();
    if (ApplyDamage(attacker, damage, false, source) != 0) OnDestroy();
}

void Turret::SetEnabled(bool enable) {
    Deco::SetEnabled(enable);
    if (!enable) ClearActiveInteractionIfCurrent();
}

void Turret::SetHidden(bool hide) {
    Deco::SetHidden(hide);
    // Asks IsHidden after the base call instead of using the argument, so the weapons follow the
    // state that actually resulted.
    SetWeaponsHidden(IsHidden());
    if (IsHidden()) ClearActiveInteractionIfCurrent();
}

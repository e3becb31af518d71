/*
 * Brings vehicles into play, places them, answers getting on and off, and takes them out again.
 * The constructor lists a vehicle in allVehicles, LoadProperties derives its limits, cameras, move
 * mode and gait table from the definition, and Despawn or the destructor drops it from the list
 * and from whatever still points at it. SpawnAt, SpawnFromDef and PlaceAt build on LoadProperties,
 * SetPosition and SetRotation. These setters also refresh state that others read: the camera
 * focus, the facing and side vectors and the committed rotation. FindNearest and
 * ForgetReferencesTo walk the shared list, so a vehicle must be in it to be offered or cleaned up.
 */
#include "game/characters/Vehicle.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "fx/particles/ParticleEffect.h"
#include "game/ai/AICharacter.h"
#include "game/ai/population/ProcTaxiDestination.h"
#include "game/characters/PlayerController.h"
#include "game/characters/Rider.h"
#include "game/characters/VehicleDef.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/characters/bones/VehicleTurnController.h"
#include "game/objects/MapRoutes.h"
#include "game/objects/RaceDef.h"
#include "game/objects/camera/Camera.h"
#include "game/objects/camera/CameraManager.h"
#include "game/script/EntityScriptHooks.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "scene/graph/SceneNode.h"
#include "world/EntityParentLink.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t MountedEvent = 10;
constexpr int32_t DismountedEvent = 11;
constexpr int32_t EnterHookEvent = 0;
constexpr int32_t ExitHookEvent = 1;
constexpr int32_t IdleAction = 1;
// A vehicle in this drive action is busy and offers no ride.
constexpr int32_t BusyDriveAction = 62;
constexpr float DegreesToRadians = 0.017453292f;
// Compared per axis, not as a distance; SetPosition skips the transform update when no axis moved
// further than this.
constexpr float PositionTolerance = 5e-5f;
constexpr float GroundProbeHeight = 15.0f;
constexpr float PlaceLift = 1.0f;
constexpr float MovingStartShare = 0.8f;
constexpr float FullTurn = 6.2831855f;
constexpr float InteractionMargin = 1.0f;
// A squared distance: vehicles 10000 units or more from the point are never picked.
constexpr float FindNearestStart = 1e8f;
// The fast camera takes over from this share of the speed range.
constexpr float FastCameraShare = 0.75f;
constexpr int32_t CameraBlendMs = 700;
constexpr float CameraWeight = 1.0f;
// The camera focus: how far it moves sideways per unit of shift, how the turn blend drives it
// and how much of the way it covers per placement.
constexpr float FocusSideDistance = 1.5f;
constexpr float FocusTurnFactor = 1.5f;
constexpr float FocusFollowShare = 0.1f;
// The gait table: shares of the speed range; entry TopNormalGait comes from the definition.
constexpr float BaseGaitTable[Vehicle::GaitCount] = {0.0f, 0.1f, 0.2f, 0.5f, 0.6f, 1.0f};

// The move mode of each VehicleType.
constexpr int32_t MoveModeOfType[] = {
    Vehicle::ModeTilting,  Vehicle::ModeFlying, Vehicle::ModeRolling, Actor::ModeGround,
    Vehicle::ModeHovering, Vehicle::ModeHorse,  Vehicle::ModeDirected};
// Must stay the index of ModeHorse in MoveModeOfType; LoadProperties picks the move mode by the
// table but the gait table and turn controller by this number.
constexpr int32_t HorseType = 5;
constexpr int32_t TallProbeType = 0;

bool CloseTo(const Vec3& a, const Vec3& b) {
    return std::fabs(a.x - b.x) <= PositionTolerance && std::fabs(a.y - b.y) <= PositionTolerance &&
           std::fabs(a.z - b.z) <= PositionTolerance;
}

// The horizontal side axis of the camera in use; zero without one.
Vec3 CameraSide() {
    // Takes the first three matrix entries as the side axis, drops its height and normalizes the
    // rest. A missing camera, or one whose side axis is vertical, gives a zero vector, which
    // leaves the focus point unshifted.
    const CameraManager* cameras = CameraManager::GetInstance();
    const CameraNode* node = cameras ? cameras->GetCameraNode() : nullptr;
    if (!node) return {};
    const float* m = node->worldMatrix.m;
    Vec3 side{m[0], m[1], 0.0f};
    const float length = std::sqrt(side.x * side.x + side.y * side.y);
    if (length <= 0.0f) return {};
    return {side.x / length, side.y / length, 0.0f};
}

void PointCameraAt(Entity* cameraObject, Vehicle& vehicle) {
    // An object without camera settings, null included if SettingsOf finds none for it, changes
    // nothing. The target is set before the manager switches, so the blend already aims at this
    // vehicle.
    CameraSettings* settings = Camera::SettingsOf(cameraObject);
    if (!settings) return;
    settings->target1 = &vehicle;
    if (CameraManager* cameras = CameraManager::GetInstance())
        cameras->SetCamera(settings, CameraBlendMs, CameraWeight, 0, false);
}

Entity* FindLevelObject(int32_t id) {
    LevelScene* scene = LevelScene::GetCurrent();
    return scene && id != 0 ? scene->entities.FindById(uint32_t(id)) : nullptr;
}

// (speed - MinSpeed) / (maxSpeed - MinSpeed); an empty or reversed range counts as 0.
float RangeShare(float speed, float minimum, float maximum) {
    const float range = maximum - minimum;
    // Written as a negated test so that a NaN range also ends here. The share is not clamped: with
    // a range of 5 to 25, speed 10 gives 0.25 and speed 2 gives -0.15.
    if (!(range > 0.0f)) return 0.0f;
    const float share = (speed - minimum) / range;
    return std::isfinite(share) ? share : 0.0f;
}

// Horse gait g >= 1 plays action FirstGaitAction + g, gait 0 the idle action.
constexpr int32_t FirstGaitAction = 37;
// Gait 1 plays action 38 and the top normal gait 4 plays 41; gait 0 or a negative one plays idle
// action 1.
int32_t GaitAction(int32_t index) {
    return index >= 1 ? FirstGaitAction + index : IdleAction;
}

// The user count of a source that keeps one (a taxi destination); others count nothing.
void CountUser(Entity* source, int32_t delta) {
    if (auto* destination = dynamic_cast<ProcTaxiDestination*>(source))
        destination->userCount += delta;
}

} // namespace

float Vehicle::SpeedRangeShare() const {
    return RangeShare(speed, vehicleDef ? vehicleDef->minSpeed : 0.0f, maxSpeed);
}

Vehicle::Vehicle(const LevelTypeDesc* typeRecord) : Actor(typeRecord, Kind::Vehicle) {
    sounds.SetOwner(this);
    allVehicles.Add(this);
}

// Leaves the list first, then clears the pointers the remaining vehicles and characters hold, so
// none of them keeps the address of a deleted vehicle.
Vehicle::~Vehicle() {
    allVehicles.Remove(this);
    ForgetReferencesTo(this);
    // The level's pools may be gone already: only the vehicle's share of its smoke goes.
    if (damageSmoke) damageSmoke->active = 0;
    damageSmoke.reset();
    turnController.reset();
}

const PooledString* Vehicle::GetTypeName() const {
    static const PooledString name("vehicle");
    return &name;
}

// Fills in all that follows from the definition and can run again on the same vehicle.
// InitFromDefinition comes first because the cast to VehicleDef further down reads the definition
// member. Without a vehicle definition the top speed, acceleration and stamina are 0, there are no
// cameras, and the move mode, gravity and direction interpolation keep their values.
void Vehicle::LoadProperties(const VehicleDef* given) {
    // Vehicles probe the ground from a full unit above their point.
    stepOffset = {-gravityDir.x, -gravityDir.y, -gravityDir.z};
    InitFromDefinition(given);
    InteractionComponent::Init(this, given == nullptr);

    // The interaction radius: half the diagonal of the scaled model box, plus a margin.
    if (AnimatedModelInstance* m = GetModel()) {
        // The bounds must be current before they are measured. A box of 3 by 4 by 12 at scale 1
        // has a diagonal of 13, so the radius is 6.5 + 1 = 7.5 and its square 56.25. The square is
        // kept because FindNearest compares squared distances.
        m->UpdateHierarchyAndBounds();
        const Vec3& scale = GetScale();
        const double dx = double(m->boundsMax.x - m->boundsMin.x) * scale.x;
        const double dy = double(m->boundsMax.y - m->boundsMin.y) * scale.y;
        const double dz = double(m->boundsMax.z - m->boundsMin.z) * scale.z;
        const float radius =
            float(0.5 * std::sqrt(dx * dx + dy * dy + dz * dz)) + InteractionMargin;
        radii[0] = radius;
        interactionRadiusSq = radius * radius;
        m->fadeEnabled = 1;
    } else {
        radii[0] = InteractionMargin;
        interactionRadiusSq = InteractionMargin * InteractionMargin;
    }

    // Drivable unless the property exists and reads as false; a property that cannot be read as a
    // bool leaves it true.
    playerCanDriveIt = true;
    static const PooledString driveKey("playerCanDriveIt");
    if (GetPropertyCount() > 0 && HasProperty(driveKey)) {
        bool value = true;
        if (GetBoolProperty(driveKey, value)) playerCanDriveIt = value;
    }

    vehicleDef = dynamic_cast<const VehicleDef*>(definition);
    const VehicleDef* d = vehicleDef;
    maxSpeed = d ? d->maxSpeed : 0.0f;
    acceleration = d ? d->acceleration : 0.0f;
    if (d) {
        // Turns the angles into 1 - cos, which is 0 on flat ground and grows with the slope: 60
        // degrees gives 0.5. Slopes can then be compared without computing an angle.
        slideStartSlope = 1.0f - std::cos(d->minGroundAngle * DegreesToRadians);
        slideFullSlope = 1.0f - std::cos(d->maxGroundAngle * DegreesToRadians);
    }
    // Both motions start equal, so no leftover pending move is carried into the first step.
    pendingMotion.position = committedMotion.position;
    pendingMotion.rotation = committedMotion.rotation;
    camera = d ? FindLevelObject(d->camera) : nullptr;
    fastCamera = d ? FindLevelObject(d->maxCamera) : nullptr;
    fastCameraActive = false;
    gravity = d ? d->gravity : gravity;
    directionInterpolation = d ? d->dirInterpolation : directionInterpolation;

    // -1 stands for no definition and fails each type test below. That is why the horse branch can
    // read d without checking it for null.
    const int32_t type = d ? d->vehicleType : -1;
    if (type >= 0 && type < int32_t(std::size(MoveModeOfType))) SetMoveMode(MoveModeOfType[type]);
    // A tall vehicle of type 0 starts its probes from its middle.
    if (type == TallProbeType && capsuleBody && capsuleBody->halfExtents.z > stepOffset.z)
        stepOffset.z += capsuleBody->halfExtents.z;
    gaitTable.clear();
    if (type == HorseType) {
        turnController = std::make_shared<VehicleTurnController>();
        if (AnimatedModelInstance* m = GetModel()) m->SetController(turnController);
        // Each horse gets its own copy, since the top normal gait's share differs by definition.
        // The boost gait after it stays at 1, the full top speed.
        gaitTable.assign(std::begin(BaseGaitTable), std::end(BaseGaitTable));
        gaitTable[TopNormalGait] = d->maxSpeedNoBoost;
    }

    sounds.SetOwner(this);
    boostActive = boostRequested = false;
    staminaRestoreDelayMs = 0;
    stamina = d ? d->staminaTime : 0;

    SetUpdating(true);
    SetDrawing(true);
    spawnSource = nullptr;
    // Removing before adding moves the vehicle to the end of the list instead of entering it a
    // second time.
    allVehicles.Remove(this);
    allVehicles.Add(this);
}

// The name is set and the properties loaded before placing, and the World is told last, when the
// vehicle already stands at its point. The ground is searched from 15 units above; if none is
// found, the given point is used as it is.
void Vehicle::SpawnAt(const VehicleDef* given, const Vec3& point) {
    static const PooledString baseName("SPAWNEDVEHICLE_ID");
    spawnedAtRunTime = true;
    SetUniqueName(spawnBaseName, baseName);
    LoadProperties(given);
    FinishInit();
    Vec3 at = point;
    const Vec3 from{point.x, point.y, point.z + GroundProbeHeight};
    if (FindGround(from) && contactResult) at = contactResult->point;
    SetPosition(at);
    // SetPosition does not write the motion states, so both are set here; otherwise they would
    // still hold the place from before the spawn.
    committedMotion.position = pendingMotion.position = at;
    Quat heading;
    QuaternionFromEuler(heading, 0.0f, 0.0f, RandomFloat(0.0f, FullTurn));
    SetRotation(heading);
    if (World* world = World::GetInstance()) world->AddVehicle(this);
}

void Vehicle::SpawnFromDef(const VehicleDef* given) {
    static const PooledString baseName("SPAWNEDVEHICLE_ID");
    SetUniqueName(spawnBaseName, baseName);
    LoadProperties(given);
    FinishInit();
    if (World* world = World::GetInstance()) world->AddVehicle(this);
}

// Drops the vehicle onto the ground like SpawnAt, but one unit above the contact, and faces it
// along heading. With moving, a top speed of 20 gives a speed of 16, gait 4 and action 41. Without
// it the current speed and gait are kept; Stop is the call that clears them.
void Vehicle::PlaceAt(const Vec3& point, const Vec3& heading, bool moving) {
    Vec3 at = point;
    const Vec3 from{point.x, point.y, point.z + GroundProbeHeight};
    if (FindGround(from) && contactResult) at = contactResult->point;
    at.z += PlaceLift;
    SetPosition(at);
    committedMotion.position = pendingMotion.position = at;
    // Both headings are set, so the next steps do not turn the vehicle back toward an older
    // target. The lean is reset before ComputeLean reads it, so no bank from earlier driving
    // enters the new rotation.
    targetDirection = direction = heading;
    ResetLean();
    // The heading turned by the lean, as every movement step turns the vehicle: the lean alone
    // would leave the vehicle facing where it faced before.
    Quat facing;
    if (heading.x != 0.0f || heading.y != 0.0f || heading.z != 0.0f)
        QuaternionLookRotation(facing, heading, Vec3{0.0f, 0.0f, 1.0f});
    Quat turned;
    QuaternionMultiply(turned, facing, ComputeLean(0));
    SetRotation(turned);
    if (moving) {
        speed = MovingStartShare * maxSpeed;
        gait = TopNormalGait;
        PlayAction(GaitAction(gait));
    }
}

void Vehicle::Stop() {
    requestedSpeed = speed = throttle = reverseSpeed = 0.0f;
    requestedGait = gait = 0;
    accelerateRequest = reverseEngaged = brakeRequest = false;
    PlayAction(IdleAction);
}

// Call it after LoadProperties, which clears spawnSource. The count raised here is lowered again
// by Despawn.
void Vehicle::SetSpawnSource(Entity* source) {
    spawnSource = source;
    CountUser(spawnSource, 1);
}

// Undoes what play has attached: map icon, effects, aim target, drawing, collision, sounds and
// references. The object itself stays allocated.
void Vehicle::Despawn() {
    if (MapRoutes* routes = MapRoutes::GetInstance()) routes->RemoveIcon(this);
    // The count is lowered while the source is still known; clearing the pointer right after keeps
    // a second call from lowering it again.
    CountUser(spawnSource, -1);
    spawnSource = nullptr;
    burnEffect.Stop(true);
    StopDamageSmoke();
    UnregisterAimTarget();
    SetUpdating(false);
    SetDrawing(false);
    if (AnimatedModelInstance* m = GetModel())
        if (RenderScene* scene = RenderScene::GetCurrent()) scene->RemoveRenderable(m);
    CollisionWorld* collision = CollisionWorld::GetInstance();
    // The body is taken out only if it belongs to the current collision world; a body held by
    // another world, or by none, is left alone.
    if (capsuleBody && collision && capsuleBody->world == collision)
        collision->RemoveObject(capsuleBody.get());
    sounds.StopAll(sounds.GetDefaultFade());
    stateSoundPlayer.StopAll(stateSoundPlayer.GetDefaultFade());
    // Out of the registry: FindNearest never offers a vehicle that left.
    allVehicles.Remove(this);
    ForgetReferencesTo(this);
    AICharacter::ForgetCharacter(this);
    driver = nullptr;
    driverRider = nullptr;
    if (World* world = World::GetInstance()) world->RemoveVehicle(this);
}

// Compares addresses only, so it can be called from the destructor. Null does nothing; without
// that test, null would match each empty pointer. Paired fields are cleared together: driver with
// driverRider, shot target with its request, mount target with its dummy.
void Vehicle::ForgetReferencesTo(const Entity* leaving) {
    if (!leaving) return;
    RaceDef::ForgetObject(leaving);
    for (Vehicle* v : allVehicles.Items()) {
        if (v->driver == leaving) {
            v->driver = nullptr;
            v->driverRider = nullptr;
        }
        if (v->fireTarget == leaving) {
            v->fireTarget = nullptr;
            v->fireRequest = false;
        }
        // No user count is lowered here, because the source that holds the count is the object
        // leaving.
        if (v->spawnSource == leaving) v->spawnSource = nullptr;
    }
    for (Actor* actor : Actor::allActors.Items()) {
        if (actor == leaving) continue;
        if (actor->ridden == leaving) actor->ridden = nullptr;
        if (actor->mountTarget == leaving) {
            actor->mountTarget = nullptr;
            actor->mountDummy = nullptr;
        }
    }
    if (PlayerController* controller = PlayerController::GetInstance())
        controller->ForgetObject(leaving);
}

// Under a parent the point is stored as the offset from it, otherwise as the transform's position.
// The focus shift below runs even when the vehicle has not moved, so the camera focus can still
// settle while it stands.
void Vehicle::SetPosition(const Vec3& point) {
    const Vec3* current = GetPosition();
    if (!current || !CloseTo(*current, point)) {
        EntityParentLink* link = GetParentLink();
        if (link && link->parent)
            link->localOffset = point;
        else
            EnsureTransform().position = point;
        PropagateTransform();
    }
    // The focus shifts against the sign of the turn blend and returns to the middle at rest. A
    // blend of 0.4 asks for -0.6; from 0, one call reaches -0.06, which PlaceFocusPoint turns into
    // -0.09 units along the camera's side. Each call covers a tenth of the remaining way whatever
    // time has passed, so extra calls make it follow faster.
    const float wanted =
        speed > 0.0f ? -std::clamp(FocusTurnFactor * turnBlend, -1.0f, 1.0f) : 0.0f;
    focusShift += (wanted - focusShift) * FocusFollowShare;
    PlaceFocusPoint();
}

void Vehicle::PlaceFocusPoint() {
    const Transform* t = GetTransform();
    const Vec3 position = t ? t->position : Vec3{};
    const Vec3 side = CameraSide();
    const float shift = FocusSideDistance * focusShift;
    targetPosition = {position.x + side.x * shift, position.y + side.y * shift, position.z};
}

// Placed again after the base call, so the focus uses the transform as it stands after the sync.
void Vehicle::SyncSceneNode(int flag) {
    Actor::SyncSceneNode(flag);
    PlaceFocusPoint();
}

void Vehicle::SetRotation(const Quat& rotation) {
    const Quat* current = GetRotation();
    const bool same = current && current->x == rotation.x && current->y == rotation.y &&
                      current->z == rotation.z && current->w == rotation.w;
    if (!same) {
        EntityParentLink* link = GetParentLink();
        if (link && link->parent)
            link->localRotation = rotation;
        else
            EnsureTransform().rotation = rotation;
        PropagateTransform();
    }
    // Reads the rotation back, since under a parent the argument is only the local part. The steps
    // below run even for an unchanged rotation, which keeps the model root, direction vectors and
    // committed rotation in step.
    const Quat* now = GetRotation();
    const Quat& r = now ? *now : rotation;
    // An attached model takes no rotation of its own here.
    if (AnimatedModelInstance* m = GetModel())
        if (SceneNode* root = m->GetNode(0); root && !m->isAttached) root->SetRotation(r);
    // The model's front is its local -y axis and its side the local -x axis; code that uses
    // facingDir or sideDir relies on these signs.
    QuaternionRotateVector(facingDir, r, Vec3{0.0f, -1.0f, 0.0f});
    QuaternionRotateVector(sideDir, r, Vec3{-1.0f, 0.0f, 0.0f});
    Vec3Normalize(facingDir);
    Vec3Normalize(sideDir);
    committedMotion.rotation = r;
}

// Skips vehicles that are disabled, hidden, unavailable, dying, dead, closed to the player or
// busy. On equal distances the one earlier in the list wins.
Vehicle* Vehicle::FindNearest(const Vec3& point) {
    Vehicle* nearest = nullptr;
    float best = FindNearestStart;
    for (Vehicle* v : allVehicles.Items()) {
        if (!v->IsEnabled() || v->IsHidden() || !v->IsAvailable() || v->IsDying() || v->IsDead() ||
            !v->playerCanDriveIt ||
            IsStateAction(v->currentState, ActorStateDef::Drive, BusyDriveAction))
            continue;
        const Vec3* at = v->GetPosition();
        if (!at) continue;
        const float dx = at->x - point.x, dy = at->y - point.y, dz = at->z - point.z;
        const float d = dx * dx + dy * dy + dz * dz;
        if (d < best) {
            best = d;
            nearest = v;
        }
    }
    return nearest && nearest->interactionRadiusSq >= best ? nearest : nullptr;
}

// Switches only when the other camera is active, so a blend is not restarted at each step. With a
// speed range of 0 to 20 the fast camera takes over at 15. The map zoom-out is requested on each
// call at or above that share, even without a fast camera.
void Vehicle::SelectCamera() {
    if (SpeedRangeShare() < FastCameraShare) {
        if (camera && fastCameraActive) {
            PointCameraAt(camera, *this);
            fastCameraActive = false;
        }
        return;
    }
    if (fastCamera && !fastCameraActive) {
        PointCameraAt(fastCamera, *this);
        fastCameraActive = true;
    }
    if (MapRoutes* routes = MapRoutes::GetInstance()) routes->RequestZoomOut();
}

int32_t Vehicle::FindDriverState(const Actor& character) const {
    if (!currentState || !character.stateCollection) return -1;
    return character.stateCollection->FindDriveState(currentState->driveType, currentState->action);
}

// The driver must be set before this call; without one only the controller event and the gait
// reset happen. A driver with no matching state (-1) keeps the one it has.
void Vehicle::OnDriverMounted() {
    TriggerControllerEvent(MountedEvent);
    if (driver) {
        const int32_t state = FindDriverState(*driver);
        if (state >= 0) driver->SetState(state, true);
    }
    SetGait(0.0f);
}

// The event fires while driver is still set, and the links are cleared after it. The character's
// own ridden pointer is not touched here.
void Vehicle::OnDismounted() {
    boostActive = false;
    SetGait(0.0f);
    TriggerControllerEvent(DismountedEvent);
    driver = nullptr;
    driverRider = nullptr;
    throttle = 0.0f;
}

// A failed base load returns before the drive reset. The idle action is skipped for a dying or
// dead vehicle, so it does not replace what that vehicle plays.
bool Vehicle::Load(Stream& stream) {
    if (!Actor::Load(stream)) return false;
    accelerateRequest = false;
    gait = 0;
    speed = 0.0f;
    brakeRequest = true;
    SetGait(0.0f);
    throttle = 0.0f;
    if (!IsDying() && !IsDead()) PlayAction(IdleAction);
    avoidedObstacle = false;
    return true;
}

void Vehicle::SetHidden(bool hidden) {
    Actor::SetHidden(hidden);
    // Asks IsHidden after the base call instead of using the argument, so the smoke follows the
    // state that resulted.
    if (damageSmoke) damageSmoke->active = IsHidden() ? 0 : 1;
}

void Vehicle::Revive() {
    Actor::Revive();
    // Unregistering first keeps a vehicle that is still registered from being entered twice.
    UnregisterAimTarget();
    RegisterAimTarget();
}

void Vehicle::FireEnterHook() {
    if (EntityScriptHooks* hooks = EntityScriptHooks::Of(GetScriptHooks()))
        hooks->Fire(EnterHookEvent);
}

void Vehicle::FireExitHook() {
    if (EntityScriptHooks* hooks = EntityScriptHooks::Of(GetScriptHooks()))
        hooks->Fire(ExitHookEvent);
}

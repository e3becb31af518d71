// An AI character on a vehicle: seated on its "Ride_Dummy" (or hidden inside when it has none),
// and put back on the ground beside it with a leap that carries the vehicle's speed on.
#include "engine/core/PooledString.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/ai/AICharacter.h"
#include "game/characters/Vehicle.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "game/characters/player/PlayerStepHelpers.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionMath.h"
#include "scene/graph/RenderScene.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/ModelDummy.h"

using player_step::NearlyEqual;
using player_step::SameRotation;

namespace {

// The leap off a vehicle: its distance per unit of speed and ms, its duration range in ms, the
// range of the longer leap off a dead or dying vehicle, and the distance beyond which the far
// get-off action plays.
constexpr float LeapDistancePerSpeedMs = 0.0005f;
constexpr int32_t LeapMinMs = 1000;
constexpr int32_t LeapMaxMs = 2000;
constexpr float DeadMountLeapMin = 1.1f;
constexpr float DeadMountLeapMax = 1.5f;
constexpr float FarLeapDistance = 5.0f;
constexpr int32_t FarDismountAction = 55;
constexpr int32_t StandAction = 1;

const PooledString& RideDummyName() {
    static const PooledString name("Ride_Dummy");
    return name;
}

Vec3 WorldPositionOf(SceneNode& node) {
    node.RefreshWorldMatrix();
    return {node.worldMatrix.m[12], node.worldMatrix.m[13], node.worldMatrix.m[14]};
}

// The look rotation of the render scene's axes (the default axes without a scene).
Quat SceneLookRotation() {
    const RenderScene* scene = RenderScene::GetCurrent();
    const Vec3 forward = scene ? scene->GetForwardAxis() : Vec3{0.0f, 1.0f, 0.0f};
    const Vec3 up = scene ? scene->GetUpAxis() : Vec3{0.0f, 0.0f, 1.0f};
    Quat out;
    QuaternionLookRotation(out, forward, up);
    return out;
}

bool IsDown(const Actor& actor) {
    return actor.IsDead() || actor.IsDying();
}

// Where a rider gets off: the remembered mount point, else beside the vehicle at its body's
// radius along its own x axis; a dead or dying vehicle drops it where it lies.
Vec3 DropPoint(const Vehicle& vehicle, SceneNode* mountPoint, const Quat& rotation) {
    const Transform* carrier = vehicle.GetTransform();
    const Vec3 at = carrier ? carrier->position : Vec3{};
    if (IsDown(vehicle)) return at;
    if (mountPoint) return WorldPositionOf(*mountPoint);
    const float r = vehicle.capsuleBody ? vehicle.capsuleBody->radius : 0.0f;
    return collision::Add(at, collision::Rotate(rotation, Vec3{r, 0.0f, 0.0f}));
}

} // namespace

void AICharacter::OnMounted(Vehicle* vehicle) {
    if (!vehicle) return;
    AnimatedModelInstance* mount = vehicle->GetModel();
    const ModelDummy* seat = mount ? mount->FindDummy(RideDummyName(), 0) : nullptr;
    if (seat) vehicle->driver = this;
    LinkVehicle(*this, vehicle);
    SetHolstered(true);
    shadowHidden = true;
    if (shadowModel) shadowModel->SetVisible(false);

    if (!seat) {
        // Inside a carriage: nothing of the character shows.
        SetVisible(false);
        return;
    }
    Transform& t = EnsureTransform();
    if (!NearlyEqual(t.position, Vec3{})) {
        t.position = Vec3{};
        OnTransformChanged(false);
    }
    const Quat facing = SceneLookRotation();
    if (!SameRotation(t.rotation, facing)) {
        t.rotation = facing;
        OnTransformChanged(false);
    }
    AnimatedModelInstance* own = GetModel();
    SceneNode* root = own ? own->GetNode(0) : nullptr;
    if (own) own->isAttached = seat->node ? 1 : 0;
    if (root && seat->node) root->AttachTo(seat->node);
}

void AICharacter::OnDismounted() {
    auto* vehicle = dynamic_cast<Vehicle*>(ridden);
    UnlinkVehicle(*this);
    if (vehicle) {
        const Transform* carrier = vehicle->GetTransform();
        const Quat rotation = carrier ? carrier->rotation : Quat{};
        const Vec3 drop = DropPoint(*vehicle, mountDummy, rotation);
        const bool vehicleDown = IsDown(*vehicle);

        AnimatedModelInstance* own = GetModel();
        if (own && own->isAttached) {
            own->isAttached = 0;
            if (SceneNode* root = own->GetNode(0)) root->AttachTo(nullptr);
        }
        Transform& t = EnsureTransform();
        if (!NearlyEqual(t.position, drop)) {
            t.position = drop;
            OnTransformChanged(false);
        }
        if (!SameRotation(t.rotation, rotation)) {
            t.rotation = rotation;
            OnTransformChanged(false);
        }
        // The motion records start over from the drop point, not from the seat.
        ResetMotion();
        shadowHidden = false;
        if (shadowModel) shadowModel->SetVisible(true);
        SetVisible(true);

        // Jumping off carries the vehicle's speed on for a while, farther off a falling one.
        const int32_t leapMs = RandomInt(LeapMinMs, LeapMaxMs);
        const float carry = vehicleDown ? RandomFloat(DeadMountLeapMin, DeadMountLeapMax) : 1.0f;
        const float distance = vehicle->speed * LeapDistancePerSpeedMs * float(leapMs) * carry;
        const Vec3 forward = collision::Rotate(rotation, Vec3{0.0f, -1.0f, 0.0f});
        StartLeap(forward, distance, 0.0f, leapMs);
        if (!vehicleDown) {
            const bool saved = forceStateChange;
            forceStateChange = true;
            if (distance > FarLeapDistance)
                PlayAction(FarDismountAction);
            else if (IsDead() && stateCollection && stateCollection->corpseState >= 0)
                SetState(stateCollection->corpseState, true);
            else
                PlayAction(StandAction);
            forceStateChange = saved;
        }
        // A point path belongs to the ride: the character idles where it got off.
        if (!path.empty()) {
            path.clear();
            ai.Reset();
        }
    }
    mountDummy = nullptr;
}

// Getting on at the nearest mount point, getting off on a free side, and the links between a
// rider and its vehicle.
#include "game/characters/Rider.h"

#include "engine/core/PooledString.h"
#include "engine/core/Quat.h"
#include "engine/core/Transform.h"
#include "game/characters/Vehicle.h"
#include "game/characters/player/PlayerStepHelpers.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionMath.h"
#include "scene/collision/CollisionQuery.h"
#include "scene/graph/RenderScene.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/ModelDummy.h"

#include <algorithm>
#include <cmath>

using player_step::NearlyEqual;
using player_step::SameRotation;

namespace {

// The leap's distance per unit of the vehicle's speed and per ms.
constexpr float LeapDistancePerSpeedMs = 0.0005f;

// A far start for the nearest mount point (a squared distance).
constexpr float NoMountPointDistance = 99999.0f;
// The get-off test's footprint grows this much past the body's larger horizontal extent.
constexpr float GetOffFootprintMargin = 0.1f;
// The probe flag of the get-off placement test.
constexpr uint32_t GetOffProbeFlag = 0x8;

// Ties the name of a dummy on the vehicle's model to the action that plays when a character gets
// on there.
struct MountPoint {
    const char* name;
    int32_t action;
};

// The mount points in the order they are tried, with their get-on actions.
const MountPoint MountPoints[] = {{"StartRide_R_Dummy", Rider::MountRightAction},
                                  {"StartRide_L_Dummy", Rider::MountLeftAction},
                                  {"StartRide_B_Dummy", Rider::MountBackAction}};

// The pooled names are built on the first call. The index must be 0 to 2, and a further mount
// point needs an entry here as well.
const PooledString& PointName(int32_t index) {
    static const PooledString names[] = {PooledString(MountPoints[0].name),
                                         PooledString(MountPoints[1].name),
                                         PooledString(MountPoints[2].name)};
    return names[index];
}
// These two index MountPoints and must follow its order.
constexpr int32_t RightPoint = 0;
constexpr int32_t LeftPoint = 1;

// Null when the vehicle has no model or the model lacks the dummy; the callers then pass over the
// point.
SceneNode* FindPoint(const Vehicle& vehicle, int32_t index) {
    AnimatedModelInstance* model = vehicle.GetModel();
    const ModelDummy* dummy = model ? model->FindDummy(PointName(index), 0) : nullptr;
    return dummy ? dummy->node : nullptr;
}

// Elements 12 to 14 of the matrix hold the translation. The refresh comes first, or the position
// could date from before the vehicle's last move.
Vec3 WorldPositionOf(SceneNode& node) {
    node.RefreshWorldMatrix();
    return {node.worldMatrix.m[12], node.worldMatrix.m[13], node.worldMatrix.m[14]};
}

// Comparing squares finds the same nearest point without a root. NoMountPointDistance is on this
// scale too, so it stands for about 316 units.
float SquaredDistance(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

const PooledString& SeatName() {
    static const PooledString name("Ride_Dummy");
    return name;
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

// Plays action with the state-override flag held.
void PlayForced(Actor& character, int32_t action) {
    // The former value is put back instead of false, so a caller that already holds the flag keeps
    // it.
    const bool saved = character.forceStateChange;
    character.forceStateChange = true;
    character.PlayAction(action);
    character.forceStateChange = saved;
}

} // namespace

// Sets both ends of the link, with driverRider written before OnDriverMounted so that the call
// finds the rider in place. A null vehicle only clears the character's end; the old vehicle's end
// is released by UnlinkVehicle.
void Rider::LinkVehicle(Actor& character, Vehicle* vehicle) {
    character.ridden = vehicle;
    if (vehicle) {
        vehicle->driverRider = dynamic_cast<Rider*>(&character);
        vehicle->OnDriverMounted();
    }
}

// The vehicle is told while both ends of the link still stand. Its driverRider is cleared only if
// it is this character, so another driver who holds the place by then keeps it.
void Rider::UnlinkVehicle(Actor& character) {
    if (auto* vehicle = dynamic_cast<Vehicle*>(character.ridden)) {
        vehicle->OnDismounted();
        if (vehicle->driverRider == dynamic_cast<Rider*>(&character))
            vehicle->driverRider = nullptr;
    }
    character.ridden = nullptr;
}

const ModelDummy* Rider::FindSeat(const Vehicle& vehicle) {
    AnimatedModelInstance* model = vehicle.GetModel();
    return model ? model->FindDummy(SeatName(), 0) : nullptr;
}

// Seats the character by zeroing its placement and hanging its model's root under the seat node:
// from then on the position counts from the seat, and zero means on it. Values that already match
// are not written, which spares the OnTransformChanged call.
void Rider::TakeSeat(Actor& character, Transform& t, const ModelDummy& seat, bool noChildren) {
    if (!NearlyEqual(t.position, Vec3{})) {
        t.position = Vec3{};
        character.OnTransformChanged(noChildren);
    }
    const Quat facing = SceneLookRotation();
    if (!SameRotation(t.rotation, facing)) {
        t.rotation = facing;
        character.OnTransformChanged(noChildren);
    }
    AnimatedModelInstance* own = character.GetModel();
    SceneNode* root = own ? own->GetNode(0) : nullptr;
    if (root && seat.node) {
        own->isAttached = 1;
        root->AttachTo(seat.node);
    }
}

// Picks where the rider comes down. A dying or dead vehicle gives its own position, even with a
// mount point; otherwise the mount point counts, and without one a point one capsule radius along
// the vehicle's x axis. An unrotated vehicle at (10, 5, 0) with radius 2 gives (12, 5, 0).
Vec3 Rider::GetOffPoint(const Vehicle& vehicle, SceneNode* mountPoint) {
    const Transform* carrier = vehicle.GetTransform();
    const Vec3 at = carrier ? carrier->position : Vec3{};
    if (vehicle.IsDying() || vehicle.IsDead()) return at;
    if (mountPoint) return WorldPositionOf(*mountPoint);
    const Quat rotation = carrier ? carrier->rotation : Quat{};
    const float r = vehicle.capsuleBody ? vehicle.capsuleBody->radius : 0.0f;
    return collision::Add(at, collision::Rotate(rotation, Vec3{r, 0.0f, 0.0f}));
}

// Reverses TakeSeat. The root is detached before the placement is written, because point and
// rotation are meant for the world and would count from the seat while the model hangs there. The
// end brings back the shadow that BeginMount hid.
void Rider::LeaveSeat(Actor& character, Transform& t, const Vec3& point, const Quat& rotation) {
    AnimatedModelInstance* own = character.GetModel();
    if (own && own->isAttached) {
        own->isAttached = 0;
        if (SceneNode* root = own->GetNode(0)) root->AttachTo(nullptr);
    }
    if (!NearlyEqual(t.position, point)) {
        t.position = point;
        character.OnTransformChanged(false);
    }
    if (!SameRotation(t.rotation, rotation)) {
        t.rotation = rotation;
        character.OnTransformChanged(false);
    }
    character.shadowHidden = false;
    if (character.shadowModel) character.shadowModel->SetVisible(true);
    character.SetVisible(true);
}

// Speed 10 over 400 ms gives 10 * 0.0005 * 400 = 2.
float Rider::LeapDistance(float speed, int32_t durationMs) {
    return speed * LeapDistancePerSpeedMs * float(durationMs);
}

Vehicle* Rider::RiddenVehicle() const {
    const auto* character = dynamic_cast<const Actor*>(this);
    return character ? dynamic_cast<Vehicle*>(character->ridden) : nullptr;
}

// Starts getting on: picks a mount point, plays its action and hangs the character's model on it.
// With leftOnly just the left point counts, with an action of its own; otherwise the nearest one
// wins. When no point is found, it returns before anything has changed. Only the character's end
// of the link is set here; driverRider is left to LinkVehicle.
void Rider::BeginMount(Actor* character, Vehicle* vehicle, bool leftOnly) {
    if (!character || !vehicle) return;
    SceneNode* point = nullptr;
    int32_t action = 0;
    if (leftOnly) {
        point = FindPoint(*vehicle, LeftPoint);
        action = MountCalledAction;
    } else {
        const Vec3* at = character->GetPosition();
        const Vec3 from = at ? *at : Vec3{};
        float best = NoMountPointDistance;
        for (int32_t i = 0; i < int32_t(std::size(MountPoints)); ++i) {
            SceneNode* candidate = FindPoint(*vehicle, i);
            if (!candidate) continue;
            const float d = SquaredDistance(WorldPositionOf(*candidate), from);
            // On a tie the earlier entry stays, so right goes before left and left before back.
            if (d < best) {
                best = d;
                point = candidate;
                action = MountPoints[i].action;
            }
        }
    }
    if (!point) return;

    PlayForced(*character, action);
    character->SetHolstered(true);
    character->shadowHidden = true;
    if (character->shadowModel) character->shadowModel->SetVisible(false);

    // The character's own placement becomes the mount point's origin, facing the scene's
    // forward axis (unchanged values are not written).
    Quat facing;
    QuaternionLookRotation(facing, Vec3{0.0f, 1.0f, 0.0f}, Vec3{0.0f, 0.0f, 1.0f});
    character->SetTransform(Vec3{}, facing, character->GetScale());
    AnimatedModelInstance* own = character->GetModel();
    if (SceneNode* root = own ? own->GetNode(0) : nullptr) {
        own->isAttached = 1;
        root->AttachTo(point);
    }
    character->mountTarget = vehicle;
    character->mountDummy = point;
    character->ridden = vehicle;
}

// Takes the first side that has ground below it and room for the character, and plays that side's
// action. If neither side will do, the character leaves through OnDismounted without such an
// action. rightFirst counts only together with alternative; otherwise the left side is tried
// first.
void Rider::GetOffToSide(Actor* character, bool alternative, bool rightFirst) {
    if (!character) return;
    auto* vehicle = dynamic_cast<Vehicle*>(character->ridden);
    if (!vehicle) return;
    struct Side {
        int32_t point;
        int32_t action;
    };
    Side sides[2] = {{LeftPoint, GetOffLeftAction}, {RightPoint, GetOffRightAction}};
    if (alternative) {
        sides[0] = {LeftPoint, AltGetOffLeftAction};
        sides[1] = {RightPoint, AltGetOffRightAction};
        if (rightFirst) std::swap(sides[0], sides[1]);
    }

    // The test body stands on a square footprint a little wider than the character.
    CollisionBody* body = character->probeBody.get();
    const Vec3 savedScale = body ? body->scale : Vec3{};
    if (body) {
        // A scale of 0.6 by 0.4 gives 0.7 for both sides, so the test does not depend on which way
        // the character faces; the height stays as it was.
        const float side = std::max(savedScale.x, savedScale.y) + GetOffFootprintMargin;
        body->SetScale(Vec3{side, side, savedScale.z});
    }
    // Runs on both ways out of the search, so the widened footprint does not stay on the probe
    // body.
    const auto restore = [&] {
        if (character->probeQuery) character->PrepareCollisionProbe();
        if (body) body->SetScale(savedScale);
    };
    for (const Side& side : sides) {
        SceneNode* point = FindPoint(*vehicle, side.point);
        if (!point) continue;
        const Vec3 from = WorldPositionOf(*point);
        if (!character->FindGround(from)) continue;
        // Copied, so that the probing below cannot change the point under test.
        const Vec3 ground = character->contactResult->point;
        character->PrepareCollisionProbe();
        character->probeQuery->flags |= GetOffProbeFlag;
        if (!character->TestMove(ground, point->GetWorldRotation(), false)) continue;
        PlayForced(*character, side.action);
        character->mountDummy = point;
        restore();
        return;
    }
    // The body has its own size again before OnDismounted runs.
    restore();
    character->OnDismounted();
}

void Rider::SetMountPosition(const Vec3& point) {
    if (Vehicle* vehicle = RiddenVehicle()) vehicle->SetPosition(point);
}

void Rider::SetMountDirection(const Vec3& direction) {
    Vehicle* vehicle = RiddenVehicle();
    // A zero direction names no heading (its look rotation would not be a rotation).
    const bool none = direction.x == 0.0f && direction.y == 0.0f && direction.z == 0.0f;
    if (!vehicle || none) return;
    // The target is set along with the rotation, so no older heading is left for the vehicle to
    // turn to.
    vehicle->targetDirection = direction;
    Quat rotation;
    QuaternionLookRotation(rotation, direction, vehicle->upDir);
    vehicle->SetRotation(rotation);
}

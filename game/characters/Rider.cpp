// Getting on at the nearest mount point, getting off on a free side, and the links between a
// rider and its vehicle.
#include "game/characters/Rider.h"

#include "engine/core/PooledString.h"
#include "engine/core/Quat.h"
#include "game/characters/Vehicle.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionQuery.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/ModelDummy.h"

#include <algorithm>
#include <cmath>

namespace {

// A far start for the nearest mount point (a squared distance).
constexpr float NoMountPointDistance = 99999.0f;
// The get-off test's footprint grows this much past the body's larger horizontal extent.
constexpr float GetOffFootprintMargin = 0.1f;
// The probe flag of the get-off placement test.
constexpr uint32_t GetOffProbeFlag = 0x8;

struct MountPoint {
    const char* name;
    int32_t action;
};

// The mount points in the order they are tried, with their get-on actions.
const MountPoint MountPoints[] = {{"StartRide_R_Dummy", Rider::MountRightAction},
                                  {"StartRide_L_Dummy", Rider::MountLeftAction},
                                  {"StartRide_B_Dummy", Rider::MountBackAction}};

const PooledString& PointName(int32_t index) {
    static const PooledString names[] = {PooledString(MountPoints[0].name),
                                         PooledString(MountPoints[1].name),
                                         PooledString(MountPoints[2].name)};
    return names[index];
}
constexpr int32_t RightPoint = 0;
constexpr int32_t LeftPoint = 1;

SceneNode* FindPoint(const Vehicle& vehicle, int32_t index) {
    AnimatedModelInstance* model = vehicle.GetModel();
    const ModelDummy* dummy = model ? model->FindDummy(PointName(index), 0) : nullptr;
    return dummy ? dummy->node : nullptr;
}

Vec3 WorldPositionOf(SceneNode& node) {
    node.RefreshWorldMatrix();
    return {node.worldMatrix.m[12], node.worldMatrix.m[13], node.worldMatrix.m[14]};
}

float SquaredDistance(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// Plays action with the state-override flag held.
void PlayForced(Actor& character, int32_t action) {
    const bool saved = character.forceStateChange;
    character.forceStateChange = true;
    character.PlayAction(action);
    character.forceStateChange = saved;
}

} // namespace

void Rider::LinkVehicle(Actor& character, Vehicle* vehicle) {
    character.ridden = vehicle;
    if (vehicle) {
        vehicle->driverRider = dynamic_cast<Rider*>(&character);
        vehicle->OnDriverMounted();
    }
}

void Rider::UnlinkVehicle(Actor& character) {
    if (auto* vehicle = dynamic_cast<Vehicle*>(character.ridden)) {
        vehicle->OnDismounted();
        if (vehicle->driverRider == dynamic_cast<Rider*>(&character))
            vehicle->driverRider = nullptr;
    }
    character.ridden = nullptr;
}

Vehicle* Rider::RiddenVehicle() const {
    const auto* character = dynamic_cast<const Actor*>(this);
    return character ? dynamic_cast<Vehicle*>(character->ridden) : nullptr;
}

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
        const float side = std::max(savedScale.x, savedScale.y) + GetOffFootprintMargin;
        body->SetScale(Vec3{side, side, savedScale.z});
    }
    const auto restore = [&] {
        if (character->probeQuery) character->PrepareCollisionProbe();
        if (body) body->SetScale(savedScale);
    };
    for (const Side& side : sides) {
        SceneNode* point = FindPoint(*vehicle, side.point);
        if (!point) continue;
        const Vec3 from = WorldPositionOf(*point);
        if (!character->FindGround(from)) continue;
        const Vec3 ground = character->contactResult->point;
        character->PrepareCollisionProbe();
        character->probeQuery->flags |= GetOffProbeFlag;
        if (!character->TestMove(ground, point->GetWorldRotation(), false)) continue;
        PlayForced(*character, side.action);
        character->mountDummy = point;
        restore();
        return;
    }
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
    vehicle->targetDirection = direction;
    Quat rotation;
    QuaternionLookRotation(rotation, direction, vehicle->upDir);
    vehicle->SetRotation(rotation);
}

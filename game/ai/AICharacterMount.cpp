// An AI character on a vehicle: seated on its "Ride_Dummy" (or hidden inside when it has none),
// and put back on the ground beside it with a leap that carries the vehicle's speed on.
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/ai/AICharacter.h"
#include "game/characters/Vehicle.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/collision/CollisionMath.h"
#include "scene/models/ModelDummy.h"

namespace {

// The longer leap off a dead or dying vehicle, and the distance beyond which the far get-off
// action plays.
constexpr float DeadMountLeapMin = 1.1f;
constexpr float DeadMountLeapMax = 1.5f;
constexpr float FarLeapDistance = 5.0f;
constexpr int32_t FarDismountAction = 55;
constexpr int32_t StandAction = 1;

} // namespace

void AICharacter::OnMounted(Vehicle* vehicle) {
    if (!vehicle) return;
    const ModelDummy* seat = FindSeat(*vehicle);
    if (seat) vehicle->driver = this;
    LinkVehicle(*this, vehicle);
    SetHolstered(true);
    shadowHidden = true;
    if (shadowModel) shadowModel->SetVisible(false);
    if (seat)
        TakeSeat(*this, EnsureTransform(), *seat, false);
    else
        SetVisible(false); // inside a carriage: nothing of the character shows
}

void AICharacter::OnDismounted() {
    auto* vehicle = dynamic_cast<Vehicle*>(ridden);
    UnlinkVehicle(*this);
    if (vehicle) {
        const Transform* carrier = vehicle->GetTransform();
        const Quat rotation = carrier ? carrier->rotation : Quat{};
        const bool vehicleDown = vehicle->IsDying() || vehicle->IsDead();
        LeaveSeat(*this, EnsureTransform(), GetOffPoint(*vehicle, mountDummy), rotation);
        // The motion records start over from the drop point, not from the seat.
        ResetMotion();

        // Jumping off carries the vehicle's speed on for a while, farther off a falling one.
        const int32_t leapMs = RandomInt(LeapMinMs, LeapMaxMs);
        const float carry = vehicleDown ? RandomFloat(DeadMountLeapMin, DeadMountLeapMax) : 1.0f;
        const float distance = LeapDistance(vehicle->speed, leapMs) * carry;
        StartLeap(collision::Rotate(rotation, Vec3{0.0f, -1.0f, 0.0f}), distance, 0.0f, leapMs);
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

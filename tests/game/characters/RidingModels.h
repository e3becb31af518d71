#pragma once
// Written models for the riding tests: a rider of a root and a body, and a mount with a seat
// (or a plain node where the seat would be) and a left mount point.
#include "game/characters/Vehicle.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "tests/scene/models/ModelFixtures.h"

#include <cstdint>
#include <vector>

namespace riding_models {

// A mount whose seat is "Ride_Dummy" at seatOffset when rideDummy (else a plain node "Seat"),
// with "StartRide_L_Dummy" at sideOffset.
inline std::vector<uint8_t> MountModel(bool rideDummy, const Vec3& seatOffset,
                                       const Vec3& sideOffset) {
    ModelDescription model;
    model.nodes.push_back(Node("root", -1));
    ModelNodeDescription seat = Node(rideDummy ? "Ride_Dummy" : "Seat", 0, rideDummy ? 1 : 0);
    seat.position = seatOffset;
    model.nodes.push_back(seat);
    ModelNodeDescription side = Node("StartRide_L_Dummy", 0, 1);
    side.position = sideOffset;
    model.nodes.push_back(side);
    return WriteModel(model);
}

inline std::vector<uint8_t> RiderModel() {
    ModelDescription model;
    model.nodes.push_back(Node("root", -1));
    model.nodes.push_back(Node("Body", 0));
    return WriteModel(model);
}

// The node of the vehicle model's dummy of that name, or null.
inline SceneNode* MountPoint(Vehicle& vehicle, const char* name) {
    const ModelDummy* d = vehicle.GetModel()->FindDummy(PooledString(name), 0);
    return d ? d->node : nullptr;
}

} // namespace riding_models

#pragma once
// Where the inventory's turning preview model stands: scaled to the frame's size factor by
// its largest face diagonal, turned about the camera's up axis, and placed in front of the
// camera so that its box centre shows at the centre of the menu's frame.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

#include <cstdint>

namespace preview_placement {
// The preview's distance in front of the camera and the screen's reach at that distance.
constexpr float Distance = 2.5f;
constexpr float ReachRight = 1.5f;
constexpr float ReachUp = 0.85f;
// A half turn plus the preview angle, so that angle 0 shows the model's front.
constexpr float HalfTurn = 3.1416f;
// The tilt of bags and packs toward the camera: 0.75 radians about the camera's right axis.
constexpr float TiltSin = -0.36627254f;
constexpr float TiltCos = 0.9305076f;
constexpr int32_t GuiWidth = 480;

struct Camera {
    Vec3 position, forward, right, up;
};

// The frame on the menu's page, in GUI units, and the tab's size factor.
struct Frame {
    float x = 0, y = 0, width = 0, height = 0;
    float sizeFactor = 1;
    bool tilt = false;
};

struct Pose {
    float scale = 1;
    Vec3 position;
    Quat rotation;
};

// The pose of a model with that bounding box at the preview angle (radians). lastRotation is
// the turn of the previous draw: a camera looking along its up axis leaves no turning axis, and
// the preview then keeps it; it is updated otherwise. False, with pose untouched, for a box
// without size (nothing to scale to) or a viewport without size.
bool Place(const Vec3& boxMin, const Vec3& boxMax, const Camera& camera, const Frame& frame,
           int32_t viewportWidth, int32_t viewportHeight, float angle, Quat& lastRotation,
           Pose& pose);
} // namespace preview_placement

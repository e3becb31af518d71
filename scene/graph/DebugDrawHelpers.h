#pragma once
// Debug lines, boxes and rotation frames drawn through one process-wide debug drawer, for the
// debug views of bone controllers and collision. Every helper draws nothing while no drawer is
// set. Colours are ARGB words.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

#include <cstdint>

class CameraNode;
class DebugDrawer;

// Sets or, with null, clears the drawer (borrowed).
void SetDebugDrawer(DebugDrawer* drawer);
DebugDrawer* GetDebugDrawer();

void DebugDrawLine(const Vec3& from, const Vec3& to, const uint32_t* colour);
// The box between its minimum and maximum corners, as its twelve edges.
void DebugDrawBox(const Vec3& min, const Vec3& max, const uint32_t* colour);
// The rotation's z axis in red, its x axis in green and its -y (forward) axis in blue, each of
// the given length, with alpha in [0, 1].
void DebugDrawAxes(const Vec3& origin, const Quat& rotation, float length, float alpha);
// z and x at half the size, forward (-y) at the full size, all in one colour.
void DebugDrawFrame(const Vec3& origin, const Quat& rotation, float size, uint32_t colour);
// The forward (-y) axis of the rotation.
void DebugDrawDirection(const Vec3& origin, const Quat& rotation, float length, uint32_t colour);

// Text labels are drawn by the 2D layer above the scene, which installs these at start-up: the
// painter of a label at a point of the 960-unit virtual screen, and the camera 3D labels are
// projected through. Labels draw nothing while a hook is missing.
struct DebugTextHooks {
    void (*drawText2D)(int32_t x, int32_t y, const char* text) = nullptr;
    const CameraNode* (*camera)() = nullptr;
};
void SetDebugTextHooks(const DebugTextHooks& hooks);
const DebugTextHooks& GetDebugTextHooks();

// A label with a background box at a virtual-screen point.
void DebugDrawText2D(int32_t x, int32_t y, const char* text);
// Projects the point in place to the screen; a point in front of the camera gets its label.
// Does not need the debug drawer.
void DebugDrawText3D(Vec3& point, const char* text);

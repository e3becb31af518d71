/*
 * Turns points and rotations into lines and boxes on one borrowed drawer, and hands labels to
 * installed hooks. The drawer and the hooks are separate state shared by all callers, so labels
 * work with no drawer set. The rotation helpers take their axes from RotationRows and their end
 * points from Along; a 3D label is projected first and then follows the 2D path.
 */
#include "scene/graph/DebugDrawHelpers.h"

#include "render/driver/DebugDrawer.h"
#include "scene/graph/CameraNode.h"

namespace {

DebugDrawer* debugDrawer = nullptr;
DebugTextHooks textHooks;

constexpr uint32_t Red = 0xFF0000;
constexpr uint32_t Green = 0x00FF00;
constexpr uint32_t Blue = 0x0000FF;
constexpr uint32_t OpaqueWhite = 0xFFFFFFFF;

// The rows of the rotation's matrix (row vectors): where x, y and z go.
struct Rows {
    Vec3 r0, r1, r2;
};

// Expects a unit quaternion: nothing is normalised here, so another length would scale and skew
// the axes drawn from the rows.
Rows RotationRows(const Quat& q) {
    return {
        {1 - 2 * (q.y * q.y + q.z * q.z), 2 * (q.x * q.y - q.z * q.w), 2 * (q.x * q.z + q.y * q.w)},
        {2 * (q.x * q.y + q.z * q.w), 1 - 2 * (q.x * q.x + q.z * q.z), 2 * (q.y * q.z - q.x * q.w)},
        {2 * (q.x * q.z - q.y * q.w), 2 * (q.y * q.z + q.x * q.w),
         1 - 2 * (q.x * q.x + q.y * q.y)}};
}

Vec3 Along(const Vec3& origin, const Vec3& axis, float length) {
    return {origin.x + axis.x * length, origin.y + axis.y * length, origin.z + axis.z * length};
}

} // namespace

void SetDebugDrawer(DebugDrawer* drawer) {
    debugDrawer = drawer;
}

DebugDrawer* GetDebugDrawer() {
    return debugDrawer;
}

void DebugDrawLine(const Vec3& from, const Vec3& to, const uint32_t* colour) {
    if (debugDrawer) debugDrawer->AddLine(from, to, colour ? *colour : OpaqueWhite);
}

void DebugDrawBox(const Vec3& min, const Vec3& max, const uint32_t* colour) {
    if (debugDrawer) debugDrawer->AddBox(min, max, colour ? *colour : OpaqueWhite);
}

void DebugDrawAxes(const Vec3& origin, const Quat& rotation, float length, float alpha) {
    if (!debugDrawer) return;
    // The alpha is cut, not rounded, to a byte: 0.5 gives 127.5, then 0x7F, and the red line gets
    // 0x7FFF0000. Values outside 0 to 1 do not fit the byte conversion.
    const uint32_t a = uint32_t(uint8_t(alpha * 255.0f)) << 24;
    const Rows r = RotationRows(rotation);
    debugDrawer->AddLine(origin, Along(origin, r.r2, length), a | Red);
    debugDrawer->AddLine(origin, Along(origin, r.r0, length), a | Green);
    debugDrawer->AddLine(origin, Along(origin, r.r1, -length), a | Blue);
}

void DebugDrawFrame(const Vec3& origin, const Quat& rotation, float size, uint32_t colour) {
    if (!debugDrawer) return;
    const Rows r = RotationRows(rotation);
    debugDrawer->AddLine(origin, Along(origin, r.r2, size / 2), colour);
    debugDrawer->AddLine(origin, Along(origin, r.r0, size / 2), colour);
    debugDrawer->AddLine(origin, Along(origin, r.r1, -size), colour);
}

void DebugDrawDirection(const Vec3& origin, const Quat& rotation, float length, uint32_t colour) {
    if (!debugDrawer) return;
    debugDrawer->AddLine(origin, Along(origin, RotationRows(rotation).r1, -length), colour);
}

void SetDebugTextHooks(const DebugTextHooks& hooks) {
    textHooks = hooks;
}

const DebugTextHooks& GetDebugTextHooks() {
    return textHooks;
}

void DebugDrawText2D(int32_t x, int32_t y, const char* text) {
    // This is the one check for a null text and a missing painter; the 3D label relies on it too.
    if (textHooks.drawText2D && text) textHooks.drawText2D(x, y, text);
}

void DebugDrawText3D(Vec3& point, const char* text) {
    const CameraNode* camera = textHooks.camera ? textHooks.camera() : nullptr;
    if (!camera) return;
    // The point is both input and output, so the projection reads a copy while it writes the
    // screen position over the original.
    const Vec3 world = point;
    if (camera->WorldToScreen(world, point))
        DebugDrawText2D(int32_t(point.x), int32_t(point.y), text);
}

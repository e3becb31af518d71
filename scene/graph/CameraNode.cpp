/*
 * Turns a camera's position, rotation and lens settings into view and projection matrices, frustum
 * planes and conversions between screen and world. The setters only store values and mark the
 * projection dirty; Update does the work and hands the results to the renderer. Each matrix exists
 * twice: the plain one serves WorldToScreen and Unproject, the oriented one follows the display's
 * turn and goes to the renderer. The conversions read what the last Update left, so they lag
 * behind a setter until it runs again.
 */
#include "scene/graph/CameraNode.h"

#include "engine/core/System.h"
#include "render/driver/GpuStateCache.h"
#include "render/driver/MatrixRecord.h"
#include "render/driver/Rect.h"
#include "render/driver/Renderer.h"
#include "scene/graph/RenderScene.h"

#include <cmath>

namespace {

// The renderer's matrix kinds that a camera sets.
constexpr int ViewMatrixKind = 1;
constexpr int ProjectionMatrixKind = 2;
// Display orientations whose screen is turned a quarter.
constexpr int TurnedLeft = 1;
constexpr int TurnedRight = 3;
const Plane DefaultPlane{0.0f, 1.0f, 0.0f, 0.0f};

enum SceneAxis { Forward, Up, Right };

Renderer* SystemRenderer() {
    System* system = System::GetInstance();
    return system ? system->GetRenderer() : nullptr;
}

bool IsTurned(const Renderer* renderer) {
    const int orientation = renderer ? renderer->GetOrientation() : 0;
    return orientation == TurnedLeft || orientation == TurnedRight;
}

// The viewport as floats {x0, y0, x1, y1}; false without a renderer.
bool Viewport(float out[4]) {
    Renderer* renderer = SystemRenderer();
    const Rect* rect = renderer ? renderer->GetViewport() : nullptr;
    if (!rect) return false;
    out[0] = static_cast<float>(rect->left);
    out[1] = static_cast<float>(rect->top);
    out[2] = static_cast<float>(rect->right);
    out[3] = static_cast<float>(rect->bottom);
    return true;
}

// The rotation matrix of a quaternion in the node's form.
void RotationMatrix(Matrix4& m, const Quat& q) {
    // Laid out for a row vector on the left, as TransformPoint multiplies: a quarter turn about z
    // (z = w = 0.7071) gives m[1] = -1 and m[4] = 1, taking (1, 0, 0) to (0, -1, 0).
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    m = Matrix4{};
    m.m[0] = 1 - 2 * (y * y + z * z), m.m[1] = 2 * (x * y - z * w), m.m[2] = 2 * (x * z + y * w);
    m.m[4] = 2 * (x * y + z * w), m.m[5] = 1 - 2 * (x * x + z * z), m.m[6] = 2 * (y * z - x * w);
    m.m[8] = 2 * (x * z - y * w), m.m[9] = 2 * (y * z + x * w), m.m[10] = 1 - 2 * (x * x + y * y);
}

// Since m[11] makes w = -z, a point at z = -n ends at depth z/w = -1 and one at z = -f at 1. n may
// be the larger of the two, which reverses the depth range, but they must differ.
void Perspective(Matrix4& m, float fieldOfView, float aspect, float n, float f) {
    const float t = std::tan(fieldOfView / 2);
    for (float& e : m.m) e = 0.0f;
    m.m[0] = 1 / (t * aspect);
    m.m[5] = 1 / t;
    m.m[10] = (f + n) / (n - f);
    m.m[11] = -1;
    m.m[14] = -2 * n * f / (f - n);
}

// (x, y, z, 1) x m.
void TransformPoint(float out[4], const Vec3& p, const Matrix4& m) {
    const float in[4] = {p.x, p.y, p.z, 1.0f};
    for (int j = 0; j < 4; j++) {
        out[j] = 0.0f;
        for (int i = 0; i < 4; i++) out[j] += in[i] * m.m[4 * i + j];
    }
}

// v x the 3x3 part of m, normalised unless it is zero.
Vec3 CarryAxis(const Vec3& v, const Matrix4& m) {
    const float* e = m.m;
    Vec3 out{v.x * e[0] + v.y * e[4] + v.z * e[8], v.x * e[1] + v.y * e[5] + v.z * e[9],
             v.x * e[2] + v.y * e[6] + v.z * e[10]};
    // Normalising takes out any scale in the matrix.
    if (out.x != 0.0f || out.y != 0.0f || out.z != 0.0f) Vec3Normalize(out);
    return out;
}

const Vec3& AxisOf(const RenderScene& scene, int axis) {
    if (axis == Up) return scene.GetUpAxis();
    return axis == Right ? scene.GetRightAxis() : scene.GetForwardAxis();
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
}

} // namespace

CameraNode::CameraNode(const Vec3& position, const Quat& rotation) {
    frustumPlanes.fill(DefaultPlane);
    SetPositionRotation(position, rotation);
    worldPosition = position;
    SetAspectRatio(DefaultAspectRatio);
}

// Keeps the ratio as given and a second one for the screen as turned: 1.6 becomes 0.625 after a
// quarter turn. The orientation is recorded so that UpdateProjection can notice a later turn.
void CameraNode::SetAspectRatio(float ratio) {
    aspectRatio = ratio;
    const Renderer* display = SystemRenderer();
    orientedAspectRatio = IsTurned(display) ? 1.0f / ratio : ratio;
    projectionOrientation = display ? display->GetOrientation() : 0;
    projectionDirty = 1;
}

void CameraNode::SetFieldOfView(float radians) {
    fieldOfView = radians;
    projectionDirty = 1;
}

void CameraNode::SetClipPlanes(float nearDistance, float farDistance) {
    nearPlane = nearDistance;
    farPlane = farDistance;
    projectionDirty = 1;
}

void CameraNode::SetOrthographic(bool on, float zoom) {
    orthographic = on ? 1 : 0;
    orthoZoom = zoom;
    projectionDirty = 1;
}

void CameraNode::UpdateView() {
    RefreshWorldMatrix();
    // The view undoes the camera's orientation: the node's rotation (which turns the scene's
    // axes into the camera's, as GetWorldForward answers them) over the view rotation, which
    // sets the eye's frame within the node. So the view and the camera's axes always agree.
    Quat c;
    QuaternionMultiply(c, viewRotation, Quat{-rotation.x, -rotation.y, -rotation.z, rotation.w});
    Matrix4 r;
    RotationMatrix(r, c);
    Matrix4 t;
    // MultiplyMatrix4's second operand acts first on a point, so the world is shifted to put the
    // eye at the origin and only then turned. The other order would swing the offset round with
    // the rotation.
    t.m[12] = -worldMatrix.m[12];
    t.m[13] = -worldMatrix.m[13];
    t.m[14] = -worldMatrix.m[14];
    MultiplyMatrix4(viewMatrix, r, t);
    orientedViewMatrix = viewMatrix;
    if (Renderer* renderer = SystemRenderer()) {
        renderer->ApplyOrientation(ViewMatrixKind, orientedViewMatrix);
    }
}

void CameraNode::UpdateProjection() {
    const Renderer* display = SystemRenderer();
    const int orientation = display ? display->GetOrientation() : 0;
    // The display can turn without any setter being called, so this comparison must come before
    // the early return on a clean projection.
    if (orientation != projectionOrientation) {
        projectionOrientation = orientation;
        orientedAspectRatio = IsTurned(display) ? 1.0f / aspectRatio : aspectRatio;
        projectionDirty = 1;
    }
    if (!projectionDirty) return;
    projectionDirty = 0;
    // Devices with an inverted depth range test greater-or-equal: near and far change places.
    const float n = InvertedDepthFlag ? farPlane : nearPlane;
    const float f = InvertedDepthFlag ? nearPlane : farPlane;
    float viewport[4] = {};
    // The orthographic scale needs the viewport's size; without one the perspective form is built
    // even when orthographic is set.
    if (orthographic && Viewport(viewport)) {
        Matrix4 m;
        for (float& e : m.m) e = 0.0f;
        // A viewport 800 wide at zoom 2 shows 400 units: the factor is 2 / 400 = 0.005, so x = 200
        // lands on the edge at 1. The aspect ratio plays no part.
        m.m[0] = 2 / ((viewport[2] - viewport[0]) / orthoZoom);
        m.m[5] = 2 / ((viewport[3] - viewport[1]) / orthoZoom);
        m.m[10] = -1 / (f - n);
        m.m[14] = n / (n - f);
        m.m[15] = 1;
        projectionMatrix = orientedProjectionMatrix = m;
    } else {
        Perspective(projectionMatrix, fieldOfView, aspectRatio, n, f);
        Perspective(orientedProjectionMatrix, fieldOfView, orientedAspectRatio, n, f);
    }
    if (Renderer* renderer = SystemRenderer()) {
        renderer->ApplyOrientation(ProjectionMatrixKind, orientedProjectionMatrix);
    }
    // Uses the unturned ratio: a vertical field of 90 degrees at ratio 1.6 gives 2 * atan(1.6),
    // about 116 degrees.
    horizontalFieldOfView = 2 * std::atan(std::tan(fieldOfView * 0.5f) * aspectRatio);
}

// Prefers the matrices in the renderer's records to the camera's own, so Update must call
// SetMatrix first or the planes would come from the matrices set before.
void CameraNode::UpdateFrustumPlanes() {
    Matrix4 view = orientedViewMatrix, projection = orientedProjectionMatrix;
    if (Renderer* renderer = SystemRenderer()) {
        view = renderer->GetMatrixRecord(ViewMatrixKind)->matrix;
        projection = renderer->GetMatrixRecord(ProjectionMatrixKind)->matrix;
    }
    Matrix4 m;
    MultiplyMatrix4(m, projection, view);
    // Column j of m as a plane: element i of the column is (nx, ny, nz, d) for i = 0 to 3.
    auto column = [&m](int j) {
        return std::array<float, 4>{m.m[j], m.m[4 + j], m.m[8 + j], m.m[12 + j]};
    };
    const auto c0 = column(0), c1 = column(1), c2 = column(2), c3 = column(3);
    // Clip-space limits as sums of columns, with c3 giving w: in order w - z, z, w + x, w - x, w +
    // y and w - y, each zero or more inside. The order must match the plane indices used by
    // ScreenPointToRay.
    const float signs[PlaneCount][2] = {{1, -1}, {0, 1}, {1, 1}, {1, -1}, {1, 1}, {1, -1}};
    const std::array<float, 4>* others[PlaneCount] = {&c2, &c2, &c0, &c0, &c1, &c1};
    for (int p = 0; p < PlaneCount; p++) {
        float e[4];
        for (int i = 0; i < 4; i++) e[i] = signs[p][0] * c3[i] + signs[p][1] * (*others[p])[i];
        const double length =
            std::sqrt(double(e[0]) * e[0] + double(e[1]) * e[1] + double(e[2]) * e[2]);
        // The negative scale points the normals outward, so a point inside gives zero or less. A
        // zero normal is only negated, which avoids dividing by zero.
        const float scale = length > 0.0 ? static_cast<float>(-1.0 / length) : -1.0f;
        frustumPlanes[static_cast<size_t>(p)] = {e[0] * scale, e[1] * scale, e[2] * scale,
                                                 e[3] * scale};
    }
}

// UpdateView goes first because it refreshes worldMatrix, from which worldPosition is read below.
// The combined matrix is rebuilt even when the projection is clean, since the view may have moved.
void CameraNode::Update() {
    UpdateView();
    UpdateProjection();
    MultiplyMatrix4(viewProjectionMatrix, projectionMatrix, viewMatrix);
    Renderer* renderer = SystemRenderer();
    if (renderer) {
        renderer->SetMatrix(ViewMatrixKind, &orientedViewMatrix);
        renderer->SetMatrix(ProjectionMatrixKind, &orientedProjectionMatrix);
    }
    UpdateFrustumPlanes();
    worldPosition = {worldMatrix.m[12], worldMatrix.m[13], worldMatrix.m[14]};
    if (renderer) renderer->camera = this;
}

void CameraNode::UpdateTransform() {
    RefreshWorldMatrix();
    const RenderScene* scene = RenderScene::GetInstance();
    const uint8_t rotationStamp = CounterByte(worldStamp, Rotation);
    // The axes are recomputed only when the rotation counter has changed. Without a scene the
    // stamp is left alone, so a later call with one still does the work.
    if (!scene || rotationStamp == axesStamp) return;
    axesStamp = rotationStamp;
    worldForward = CarryAxis(scene->GetForwardAxis(), worldMatrix);
    worldUp = CarryAxis(scene->GetUpAxis(), worldMatrix);
    worldRight = CarryAxis(scene->GetRightAxis(), worldMatrix);
}

// Returns false and leaves out untouched without a viewport or when w is zero. A point behind the
// camera also returns false, but out has then been written.
bool CameraNode::WorldToScreen(const Vec3& world, Vec3& out) const {
    float viewport[4];
    if (!Viewport(viewport)) return false;
    float clip[4];
    TransformPoint(clip, world, viewProjectionMatrix);
    const float w = clip[3];
    if (w == 0.0f) return false;
    const float width = viewport[2] - viewport[0], height = viewport[3] - viewport[1];
    out.x = viewport[0] + width / 2 * (1 + clip[0] / w);
    // Screen y grows downwards, so it is flipped: in an 800 by 600 viewport at the origin, clip[0]
    // / w = clip[1] / w = 0.5 gives x = 600 and y = 150.
    out.y = height - viewport[1] - height / 2 * (1 + clip[1] / w);
    const float z = clip[2] / w;
    out.z = InvertedDepthFlag ? z + 1.0f : z * 0.5f + 0.5f;
    return w > 0.0f;
}

bool CameraNode::WorldToScreen(const Vec3& world, ScreenPoint& screen) const {
    // Starting from the caller's values keeps screen unchanged when the conversion gives up early.
    Vec3 out{screen.x, screen.y, 0.0f};
    const bool inFront = WorldToScreen(world, out);
    screen.x = out.x;
    screen.y = out.y;
    return inFront;
}

// Finds three corners of the near and of the far rectangle by intersecting frustum planes, then
// goes down by u and across by v: sx = 200 of 800 gives v = 0.25. out[0] lies on the near plane,
// out[1] on the far one; without a viewport neither is written.
void CameraNode::ScreenPointToRay(Vec3 out[2], float sx, float sy) const {
    float viewport[4];
    if (!Viewport(viewport)) return;
    const float u = sy / (viewport[3] - viewport[1]);
    const float v = sx / (viewport[2] - viewport[0]);
    const Plane& top = frustumPlanes[TopPlane];
    const Plane& left = frustumPlanes[LeftPlane];
    const Plane& right = frustumPlanes[RightPlane];
    const Plane& bottom = frustumPlanes[BottomPlane];
    const int planes[2] = {NearPlane, FarPlane};
    for (int i = 0; i < 2; i++) {
        const Plane& p = frustumPlanes[static_cast<size_t>(planes[i])];
        Vec3 tl, tr, bl;
        PlaneIntersect3(p, top, left, tl);
        PlaneIntersect3(p, top, right, tr);
        PlaneIntersect3(p, bottom, left, bl);
        const Vec3 down = Lerp(tl, bl, u);
        out[i] = {down.x + v * (tr.x - tl.x), down.y + v * (tr.y - tl.y),
                  down.z + v * (tr.z - tl.z)};
    }
}

Vec3 CameraNode::Unproject(float sx, float sy, float depth) const {
    float viewport[4];
    if (!Viewport(viewport)) return Vec3{};
    const float width = viewport[2] - viewport[0], height = viewport[3] - viewport[1];
    // Undoes WorldToScreen's x and y: (600, 150) in an 800 by 600 viewport at the origin gives 0.5
    // and 0.5. A depth from 0 to 1 is spread over -1 to 1.
    const Vec3 ndc{2 * (sx - viewport[0]) / width - 1, 2 * (height - sy - viewport[1]) / height - 1,
                   2 * depth - 1};
    Matrix4 product, inverse;
    MultiplyMatrix4(product, projectionMatrix, viewMatrix);
    if (!product.Invert(inverse)) inverse = product;
    float p[4];
    TransformPoint(p, ndc, inverse);
    if (p[3] == 0.0f) return {p[0], p[1], p[2]};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3]};
}

// Turns the camera to the given angles and moves it so that target lies straight ahead at its
// present distance. The distance is measured before the position changes.
void CameraNode::OrbitTo(float a0, float a1, float a2, const Vec3& target) {
    Quat q0, q1, q2, r01, r;
    QuaternionFromEuler(q0, a0, 0, 0);
    QuaternionFromEuler(q1, 0, a1, 0);
    QuaternionFromEuler(q2, 0, 0, a2);
    QuaternionMultiply(r01, q0, q1);
    QuaternionMultiply(r, r01, q2);
    const float lengthSquared = r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w;
    if (lengthSquared != 1.0f) QuaternionScale(r, r, 1.0f / std::sqrt(lengthSquared));
    const Vec3 position = GetPosition();
    const float dx = target.x - position.x, dy = target.y - position.y, dz = target.z - position.z;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    SetRotation(r);
    // Refreshes worldForward from the new rotation; without this the position below would follow
    // the old direction.
    UpdateTransform();
    // With d = 10, target (0, 0, 10) and worldForward (1, 0, 0), the camera goes to (-10, 0, 10).
    SetPosition({target.x - d * worldForward.x, target.y - d * worldForward.y,
                 target.z - d * worldForward.z});
}

// Works from the node's rotation directly, so unlike worldForward and its fellows it needs no
// UpdateTransform after SetRotation. Without a scene there is no axis to turn and the answer is a
// default Vec3.
Vec3 CameraNode::SceneAxisInWorld(int axis) const {
    const RenderScene* scene = RenderScene::GetInstance();
    if (!scene) return Vec3{};
    Vec3 out;
    QuaternionRotateVector(out, rotation, AxisOf(*scene, axis));
    Vec3Normalize(out);
    return out;
}

Vec3 CameraNode::GetWorldForward() const {
    return SceneAxisInWorld(Forward);
}

Vec3 CameraNode::GetWorldUp() const {
    return SceneAxisInWorld(Up);
}

Vec3 CameraNode::GetWorldRight() const {
    return SceneAxisInWorld(Right);
}

/*
 * Runs a level's frame: the camera is updated first, then lights are moved, culled, sorted by
 * distance and handed to the renderer, and then the renderables are updated, culled and drawn.
 * Both kinds of culling read the frustum planes the camera has just computed. The lists hold
 * borrowed pointers, while baked light descriptions are stored by value and searched separately.
 * The cull distance and distance scale are shared by the whole frame.
 */
#include "scene/graph/RenderScene.h"

#include "engine/core/FastSqrt.h"
#include "engine/core/System.h"
#include "render/driver/Renderer.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/LightNode.h"
#include "scene/graph/Renderable.h"

#include <algorithm>
#include <cmath>

namespace {

// The field of view that gives distance scale 1.
constexpr float ReferenceFieldOfView = 0.7853982f;

template <class T>
void AddOnce(std::vector<T>& list, T item) {
    if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T>
void RemoveFrom(std::vector<T>& list, T item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

float DistanceSquared(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

float PlaneDistance(const Plane& p, const Vec3& v) {
    return p.nx * v.x + p.ny * v.y + p.nz * v.z + p.d;
}

// The box corner farthest along the plane's inward side (near = true) or outward side.
Vec3 BoxCorner(const Plane& p, const Vec3& min, const Vec3& max, bool nearCorner) {
    // With a zero normal component either end gives the same plane distance, so the choice does
    // not matter there.
    const auto pick = [nearCorner](float n, float lo, float hi) {
        return (n > 0.0f) == nearCorner ? lo : hi;
    };
    return {pick(p.nx, min.x, max.x), pick(p.ny, min.y, max.y), pick(p.nz, min.z, max.z)};
}

bool IsUnculledType(int32_t type) {
    return type == DirectionalLightType || type == UnculledPointLightType;
}

} // namespace

RenderScene::RenderScene() {
    SetWorldAxes(forwardAxis, upAxis, true);
    firstLights.reserve(ReservedLights);
    secondLights.reserve(ReservedLights);
    renderables.reserve(ReservedRenderables);
    current = this;
}

RenderScene::~RenderScene() {
    // A scene that is no longer current must leave the pointer alone, since it then belongs to
    // another scene.
    if (current == this) current = nullptr;
}

void RenderScene::SetWorldAxes(const Vec3& forward, const Vec3& up, bool rightHandedAxes) {
    forwardAxis = forward;
    upAxis = up;
    rightHanded = rightHandedAxes;
    // Swapping the operands of the cross product flips its sign. Forward (0,1,0) and up (0,0,1)
    // give right (1,0,0) when right-handed and (-1,0,0) otherwise. The inputs are not normalised.
    const Vec3& a = rightHanded ? forward : up;
    const Vec3& b = rightHanded ? up : forward;
    rightAxis = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

void RenderScene::AddRenderable(Renderable* renderable) {
    AddOnce(renderables, renderable);
}

void RenderScene::RemoveRenderable(Renderable* renderable) {
    RemoveFrom(renderables, renderable);
}

void RenderScene::AddLight(LightNode* light) {
    if (light) AddOnce(light->inFirstList ? firstLights : secondLights, light);
}

void RenderScene::RemoveLight(LightNode* light) {
    // The flag picks the list here just as it did on adding, so it must not change while the light
    // is registered; otherwise the wrong list is searched and the pointer stays behind.
    if (light) RemoveFrom(light->inFirstList ? firstLights : secondLights, light);
}

LightNode* RenderScene::GetLight(size_t i) const {
    return i < secondLights.size() ? secondLights[i] : nullptr;
}

void RenderScene::AddLightData(const LightDescription& description) {
    lightData.push_back(description);
}

// The result points into lightData, so it is valid only until descriptions are added or cleared.
LightDescription* RenderScene::FindNearestLightData(const Renderable& renderable) {
    LightDescription* nearest = nullptr;
    float nearestSquared = 0.0f;
    for (LightDescription& light : lightData) {
        const float d2 = DistanceSquared(renderable.sphereCentre, light.position);
        // The strict comparison also drops a range of 0, which keeps the division below defined.
        if (!(light.range * light.range > d2)) continue;
        if (nearest && !(d2 < nearestSquared)) continue;
        nearest = &light;
        nearestSquared = d2;
        // The colour fades linearly: range 10 at distance 4 gives 0.6. The clamp is needed because
        // the approximate root can come out slightly above the range. Entries that were nearest
        // for a while are written too, but the returned one is written for this renderable.
        const float g = std::max(0.0f, (light.range - FastSqrt(d2)) / light.range);
        light.diffuse = {g * light.ambient.x, g * light.ambient.y, g * light.ambient.z};
    }
    return nearest;
}

void RenderScene::SetViewPosition(const Vec3* point) {
    viewPositionFixed = point ? 1 : 0;
    viewPosition = point ? *point : Vec3{};
}

const Vec3& RenderScene::GetViewPosition() {
    // A fixed point wins over the camera; with neither, the last stored position is returned.
    if (!viewPositionFixed && camera) {
        const float* m = camera->worldMatrix.m;
        viewPosition = {m[12], m[13], m[14]};
    }
    return viewPosition;
}

void RenderScene::NotifyAllHidden() {
    for (Renderable* renderable : renderables) renderable->OnHide();
}

uint8_t RenderScene::ClassifySphere(const Vec3& centre, float radius) const {
    uint8_t state = Renderable::Inside;
    // The normals point outwards, so a positive distance is outside. For radius 2, a distance of 3
    // is culled, 1 intersects and -3 is inside. The loop goes on after an intersection because a
    // later plane may still cull the sphere.
    for (const Plane& plane : camera->frustumPlanes) {
        const float g = PlaneDistance(plane, centre);
        if (g > radius) return Renderable::Culled;
        if (g > -radius) state = Renderable::Intersecting;
    }
    return state;
}

bool RenderScene::Cull(Renderable& r) const {
    if (!camera) return false;
    // Written before any early return, so hidden renderables get a distance too while their
    // cullState keeps its old value.
    r.cameraDistance =
        FastSqrt(DistanceSquared(camera->GetWorldPosition(), r.sphereCentre)) * distanceScale;
    if (!r.visible) return true;
    // The near edge of the sphere is what counts: with cull distance 100, a radius of 5 is dropped
    // from a scaled distance of 105 on, provided maxCullRadius is at least 5.
    if (r.distanceCull && r.sphereRadius <= maxCullRadius &&
        r.cameraDistance - r.sphereRadius >= cullDistance) {
        r.cullState = Renderable::Culled;
        return true;
    }
    r.cullState = ClassifySphere(r.sphereCentre, r.sphereRadius);
    if (r.cullState != Renderable::Intersecting || !r.boxCull) {
        return r.cullState == Renderable::Culled;
    }
    // The box starts its own verdict, so a sphere that intersected can end up culled, intersecting
    // or fully inside.
    uint8_t state = Renderable::Inside;
    for (const Plane& plane : camera->frustumPlanes) {
        // This is the corner deepest on the inner side; if even it lies outside one plane, the
        // whole box does.
        if (PlaneDistance(plane, BoxCorner(plane, r.boundsMin, r.boundsMax, true)) > 0.0f) {
            r.cullState = Renderable::Culled;
            return true;
        }
        if (PlaneDistance(plane, BoxCorner(plane, r.boundsMin, r.boundsMax, false)) >= 0.0f) {
            state = Renderable::Intersecting;
        }
    }
    r.cullState = state;
    return false;
}

bool RenderScene::CullLight(LightNode& light) {
    if (!camera) return false;
    const LightDescription& d = light.description;
    if (IsUnculledType(d.type)) {
        light.cullState = Renderable::Inside;
        // Distance 0 sorts these lights to the front of their bucket, so they are taken before
        // farther ones when a limit applies.
        light.viewDistance = 0.0f;
        return false;
    }
    const Vec3 position{light.worldMatrix.m[12], light.worldMatrix.m[13], light.worldMatrix.m[14]};
    light.viewDistance = FastSqrt(DistanceSquared(GetViewPosition(), position));
    if (d.range <= 0.0f) {
        light.cullState = Renderable::Inside;
        return false;
    }
    light.cullState = ClassifySphere(position, d.range);
    return light.cullState == Renderable::Culled;
}

void RenderScene::CollectLight(LightNode* light) {
    if (!light->enabled || CullLight(*light)) return;
    if (light->bucket < LightListCount) {
        lightBuckets[light->bucket].push_back({light, light->viewDistance});
    }
}

void RenderScene::UpdateLights() {
    for (LightNode* light : firstLights) light->UpdateTransform();
    for (LightNode* light : secondLights) light->UpdateTransform();
    // Collecting waits until both lists have been moved, because culling reads the refreshed world
    // matrices.
    for (LightNode* light : firstLights) CollectLight(light);
    for (LightNode* light : secondLights) CollectLight(light);
    System* system = System::GetInstance();
    Renderer* renderer = system ? system->GetRenderer() : nullptr;
    if (renderer) {
        const int maxLights = renderer->GetMaxLights();
        renderer->ResetLights();
        int total = 0;
        for (int b = 0; b < LightListCount; b++) {
            std::vector<BucketEntry>& bucket = lightBuckets[static_cast<size_t>(b)];
            // A stable sort keeps lights at equal distance in collection order, so ties are
            // settled alike each frame as long as that order holds.
            std::stable_sort(
                bucket.begin(), bucket.end(),
                [](const BucketEntry& x, const BucketEntry& y) { return x.distance < y.distance; });
            int taken = 0;
            for (const BucketEntry& entry : bucket) {
                // The renderer's maximum is shared by the buckets in order: with a maximum of 8,
                // five lights from bucket 0 leave at most three for the later ones.
                if (taken >= lightLimits[static_cast<size_t>(b)] || total >= maxLights) break;
                renderer->AddLight(entry.light->description);
                ++taken;
                ++total;
            }
        }
    }
    // Done with or without a renderer, so entries never pile up or carry light pointers into the
    // next frame.
    for (std::vector<BucketEntry>& bucket : lightBuckets) bucket.clear();
}

void RenderScene::Render() {
    // Set before the updates, because light nodes read their forward axis from the current scene.
    current = this;
    if (camera) camera->Update();
    UpdateLights();
    const float fieldOfView = camera ? camera->fieldOfView : ReferenceFieldOfView;
    // A narrower view shrinks distances: half the reference angle gives 0.5, so an object at 200
    // counts as 100 and stays drawn for longer. Wider views are held at 1.
    distanceScale =
        std::min(std::max(fieldOfView, 0.0f), ReferenceFieldOfView) / ReferenceFieldOfView;
    // A renderable's update may change the cull distance for itself only.
    const float savedCullDistance = std::trunc(cullDistance);
    // The loop walks the live vector, so the callbacks must not add or remove renderables. Update
    // comes before Cull because it refreshes the bounds Cull tests.
    for (Renderable* renderable : renderables) {
        cullDistance = savedCullDistance;
        if (!renderable->visible || !renderable->Update()) continue;
        if (Cull(*renderable)) continue;
        renderable->Render();
        renderable->PostRender();
    }
    cullDistance = savedCullDistance;
    System* system = System::GetInstance();
    if (Renderer* renderer = system ? system->GetRenderer() : nullptr) renderer->FlushQueue();
}

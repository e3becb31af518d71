// The world markers: up to five icons floating over marked objects, hidden when the view to the
// object is blocked, smaller with distance and animated by icon kind.
#include "app/game/GS_GamePlay.h"

#include "app/game/Game.h"
#include "game/characters/Actor.h"
#include "game/characters/PlayerController.h"
#include "game/combat/AimTarget.h"
#include "game/objects/camera/CameraManager.h"
#include "gui/GlesSprite.h"
#include "gui/SpriteBank.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionMath.h"
#include "scene/collision/CollisionQuery.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/graph/CameraNode.h"
#include "scene/models/ModelInstance.h"
#include "world/World.h"
#include "world/WorldObject.h"

#include <algorithm>
#include <cmath>

namespace {

using collision::Add;
using collision::Length;
using collision::Scale;
using collision::Sub;

// Draws the marker icons through one shared sprite. Each marker passes hidden, cull and
// line-of-sight tests, then is projected to the screen, scaled by distance and animated by its
// frame number. The animation phase and markerAlpha carry over between calls. DrawScene calls this
// before the world is rendered, and DrawFade flushes this sprite's batch ahead of its fill, so the
// fade covers the icons.
constexpr int32_t MarkerSprite = 1;
constexpr int32_t MarkerCycleMs = 3000;
// One turn of the animation over the cycle.
constexpr float PhaseRadPerMs = 0.0020944f;
constexpr int32_t BobbingFrame = 139;
constexpr int32_t PulsingFrame = 140;
constexpr int32_t TurningFrame = 89;
constexpr float BobPixels = 2.0f;
constexpr float PulseScale = 0.1f;
constexpr uint32_t CentredPaint = 128;
constexpr uint32_t PlainPaint = 0;
constexpr float NearDistance = 5.0f;
constexpr float FarDistance = 20.0f;
constexpr float ScaleLossPerUnit = 1.0f / 30.0f;
constexpr float AlphaPerMs = 0.002f;
constexpr float RestingScale = 0.5f;
// The alpha byte is left zero so that the fading alpha can be ORed in.
constexpr uint32_t White = 0x00FFFFFFu;
constexpr uint32_t OpaqueWhite = 0xFFFFFFFFu;
constexpr int32_t AlphaShift = 24;

// The view from point to the camera is blocked by something other than the marked object.
bool Blocked(CollisionWorld& collision, CollisionQuery& query, CollisionResult& result,
             const Vec3& point, const Vec3& camera, const Entity* marked) {
    const Vec3 toCamera = Sub(camera, point);
    const float distance = Length(toCamera);
    // A point at the camera has no direction to normalise and counts as visible.
    if (distance <= 0.0f) return false;
    query.origin = point;
    query.direction = Scale(toCamera, 1.0f / distance);
    query.length = distance;
    if (!collision.SweepTest(query, result)) return false;
    const CollisionObject* hit = result.nearestObject;
    // A hit without an object still blocks. Owners are compared by raw address, so the owner must
    // hold the same Entity address; a pointer to another base of the object could differ.
    return !hit || hit->owner != static_cast<const void*>(marked);
}

} // namespace

float GS_GamePlay::MarkerScale(float distance) {
    // Full size up to distance 5, 0.75 at 12.5, and 0.5 from 20 onwards.
    return 1.0f +
           (std::clamp(distance, NearDistance, FarDistance) - NearDistance) * -ScaleLossPerUnit;
}

void GS_GamePlay::DrawWorldMarkers() {
    Game* game = Game::GetInstance();
    const int32_t frameMs = game ? int32_t(game->GetFrameTime().ms) : 0;
    const int32_t stepMs = game ? int32_t(game->GetStepTime().ms) : 0;
    // Advances before the camera check, so the phase keeps moving even when nothing can be drawn.
    markerPhaseMs = (markerPhaseMs + frameMs) % MarkerCycleMs;
    // 3000 ms gives about 6.283 rad, one full turn. The multipliers 10 and 5 used below are whole
    // numbers, so the motion does not jump when the phase wraps.
    const float h = float(markerPhaseMs) * PhaseRadPerMs;

    CameraManager* cameras = CameraManager::GetInstance();
    CameraNode* node = cameras ? cameras->GetCameraNode() : nullptr;
    SpriteBank* bank = SpriteBank::GetInstance();
    GlesSprite* sprite = bank ? bank->GetSprite(MarkerSprite) : nullptr;
    CollisionWorld* collision = CollisionWorld::GetInstance();
    if (!node) return;
    const Vec3 cameraPosition = node->GetWorldPosition();
    const Vec3 right = node->GetWorldRight();
    const Vec3 up = node->GetWorldUp();

    // Made once: no allocation per frame.
    static CollisionQuery query;
    static CollisionResult result;
    // The query outlives the call, so last frame's body must be dropped before the player's
    // present one is added; otherwise the list would grow and could keep a dangling pointer.
    query.ignore.clear();
    World* world = World::GetInstance();
    if (auto* player = world ? dynamic_cast<Actor*>(world->GetPlayer()) : nullptr;
        player && player->capsuleBody)
        query.ignore.push_back(player->capsuleBody.get());
    const PlayerController* controller = PlayerController::GetInstance();
    const Entity* lockTarget = controller ? controller->lockTarget : nullptr;

    if (sprite) sprite->BeginPaint();
    // Set only if the lock-on target has a marker that passes every visibility test and projects
    // to the screen.
    bool lockedShown = false;
    for (const Marker& marker : markers) {
        Entity* e = marker.entity;
        if (!e) continue;
        auto* object = dynamic_cast<WorldObject*>(e);
        if (object && object->IsHidden()) continue;
        ModelInstance* model = object ? object->GetModelInstance() : nullptr;
        if (model && model->cullState == Renderable::Culled) continue;
        const Vec3* position = e->GetPosition();
        // Sight is tested from the model's bounding sphere centre, or from the entity's position
        // with a radius of 1 when there is no model.
        Vec3 point = model ? model->sphereCentre : (position ? *position : Vec3{});
        const float radius = model ? model->sphereRadius : 1.0f;
        if (collision && Blocked(*collision, query, result, point, cameraPosition, e)) {
            // Only a blocked centre is probed again, at the edges the icon shows over.
            const Vec3 probes[] = {Add(point, Scale(up, radius)), Sub(point, Scale(up, radius)),
                                   Add(point, Scale(right, radius)),
                                   Sub(point, Scale(right, radius))};
            // One clear probe out of the four is enough. They lie along the camera's up and right
            // axes, so they sit at the sphere's outline as seen on screen.
            bool seen = false;
            for (const Vec3& probe : probes) {
                if (!Blocked(*collision, query, result, probe, cameraPosition, e)) {
                    seen = true;
                    break;
                }
            }
            if (!seen) continue;
        }
        const bool locked = e == lockTarget;
        // A character's icon moves to its aim point only now; the sight tests above used the
        // sphere centre.
        if (IsCharacter(e))
            if (const auto* target = dynamic_cast<const AimTarget*>(e))
                point = target->GetTargetPoint();
        Vec3 screen;
        if (!node->WorldToScreen(point, screen)) continue;
        const float uiScale = game ? game->uiPositionScale : 1.0f;
        float x = screen.x * uiScale;
        float y = screen.y * uiScale;
        const float distance = model ? model->cameraDistance
                                     : Length(Sub(position ? *position : Vec3{}, cameraPosition));
        float s = MarkerScale(distance);
        // Must precede the sprite check, since markerAlpha is updated even when there is no sprite
        // to paint.
        lockedShown = lockedShown || locked;
        if (!sprite) continue;

        sprite->SetRotation(0.0f, 0.0f, 0.0f);
        uint32_t flags = CentredPaint;
        if (marker.frame == BobbingFrame) {
            // Added after the UI scaling, so the swing is 2 units of the final position whatever
            // the scale. It repeats every 300 ms.
            y += BobPixels * std::cos(10.0f * h);
            flags = PlainPaint;
        } else if (marker.frame == PulsingFrame) {
            // Added on top of the distance scale: a far icon at 0.5 swings between 0.4 and 0.6,
            // once every 600 ms.
            s += PulseScale * std::cos(5.0f * h);
        } else if (marker.frame == TurningFrame) {
            sprite->SetRotation(0.0f, 0.0f, h);
            // Only this frame kind fades with markerAlpha. An alpha of 0.5 becomes 127, giving
            // 0x7FFFFFFF.
            sprite->colour = White | uint32_t(int32_t(markerAlpha * 255.0f)) << AlphaShift;
        }
        sprite->SetScale(s, s, 1.0f);
        sprite->PaintFrameF(marker.frame, x, y, flags);
        // Restored at once so that a turning icon's alpha does not carry over to the next marker.
        sprite->colour = OpaqueWhite;
    }
    // Icons of the lock-on target give way to the lock-on reticle.
    const float change = float(stepMs) * AlphaPerMs;
    // A full fade takes 500 ms of step time. The new value shows from the next call, as this
    // frame's icons are already painted.
    markerAlpha = std::clamp(markerAlpha + (lockedShown ? -change : change), 0.0f, 1.0f);
    if (!sprite) return;
    // The bank's sprite is shared, so the last marker's rotation and scale must not stay on it.
    sprite->SetRotation(0.0f, 0.0f, 0.0f);
    sprite->SetScale(RestingScale, RestingScale, 1.0f);
}

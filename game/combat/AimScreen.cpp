/*
 * Looks up the engine's singletons afresh on every call and stores nothing, so a missing system,
 * renderer, camera manager, world or player turns into null or false. Both centres come from the
 * same viewport lookup.
 */
#include "game/combat/AimScreen.h"

#include "engine/core/System.h"
#include "game/characters/Actor.h"
#include "game/objects/camera/CameraManager.h"
#include "render/driver/Renderer.h"
#include "world/World.h"

namespace aim_screen {
namespace {

const Rect* Viewport() {
    const System* system = System::GetInstance();
    Renderer* renderer = system ? system->GetRenderer() : nullptr;
    return renderer ? renderer->GetViewport() : nullptr;
}

} // namespace

CameraNode* ActiveCamera() {
    const CameraManager* cameras = CameraManager::GetInstance();
    return cameras ? cameras->GetCameraNode() : nullptr;
}

// Half the size without left or top added: a viewport from 100 to 901 gives 400.5 here and 400 in
// the integer version.
bool AutoAimCentre(float& x, float& y) {
    const Rect* v = Viewport();
    if (!v) return false;
    x = float(v->right - v->left) * 0.5f;
    y = float(v->bottom - v->top) * 0.5f;
    return true;
}

bool CrosshairCentre(float& x, float& y) {
    const Rect* v = Viewport();
    if (!v) return false;
    x = float((v->right - v->left) / 2);
    y = float((v->bottom - v->top) / 2);
    return true;
}

bool PlayerRides() {
    const World* world = World::GetInstance();
    const auto* player = world ? dynamic_cast<const Actor*>(world->GetPlayer()) : nullptr;
    return player && player->IsRiding();
}

} // namespace aim_screen

// Manning a turret: the controls go to the gun and come back.
#include "game/characters/Actor.h"
#include "game/characters/PlayerController.h"
#include "game/objects/Turret.h"
#include "game/objects/camera/Camera.h"
#include "game/objects/camera/CameraManager.h"
#include "gui/GuiLevel.h"
#include "gui/GuiLevelManager.h"
#include "gui/InputState.h"
#include "gui/TouchManager.h"

namespace {

// The aim camera blends in over this long.
constexpr int32_t TurretCameraBlendMs = 700;
constexpr int32_t TurretFireKey = 5;

void ClearAllTouches() {
    if (TouchManager* touches = TouchManager::GetInstance()) touches->ClearTouches();
}

} // namespace

void PlayerController::EnterTurret(Turret* gun) {
    turret = gun;
    if (hudLayout) hudLayout->RegisterTouchZones(false);
    ClearAllTouches();
    GuiLevelManager* layouts = GuiLevelManager::GetInstance();
    hudLayout = layouts ? layouts->GetLevel(TurretLayout) : nullptr;
    if (hudLayout) hudLayout->RegisterTouchZones(true);
    if (Camera* camera = gun ? gun->GetAimCamera() : nullptr) {
        CameraSettings* active = cameraManager ? cameraManager->GetActiveCamera() : nullptr;
        cameraBeforeTurret = active != &camera->settings ? active : nullptr;
        camera->settings.target1 = actor;
        SwitchCamera(&camera->settings, TurretCameraBlendMs);
    }
}

bool PlayerController::UpdateTurretInput() {
    if (!turret) return false;
    const InputState* input = InputState::GetInstance();
    auto* gun = dynamic_cast<Turret*>(turret);
    if (gun && input && input->IsKeyDown(TurretFireKey)) gun->RequestFire();
    UpdateLook();
    return true;
}

void PlayerController::LeaveTurret(bool restoreView) {
    turret = nullptr;
    if (hudLayout) hudLayout->RegisterTouchZones(false);
    SetHudMode(0);
    ClearAllTouches();
    if (IsAiming()) ExitAimMode(true);
    // The camera reset; aim mode has ended already.
    ResetCamera();
    // A level that names no follow camera has nothing for the reset to choose: the view the
    // player had before comes back instead of staying on the gun's.
    CameraSettings* before = cameraBeforeTurret;
    cameraBeforeTurret = nullptr;
    if (restoreView && before && cameraManager) SwitchCamera(before, TurretCameraBlendMs);
}

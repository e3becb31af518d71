#include "app/game/GS_Interrupt.h"

#include "app/android/HostCalls.h"
#include "app/game/Game.h"
#include "app/game/GameStateStack.h"
#include "engine/core/System.h"
#include "gui/InterfaceManager.h"
#include "gui/TouchManager.h"
#include "render/driver/Renderer.h"
#include "render/effects/TechniqueRegistry.h"
#include "render/effects/TextureManager.h"
#include "scene/ModelManager.h"

namespace {

// What the technique reload may take; it reloads everything in one call.
constexpr int32_t TechniqueReloadBudgetMs = 10000;

} // namespace

bool GS_Interrupt::active = false;
bool GS_Interrupt::lockPuzzleInterrupted = false;

GS_Interrupt::GS_Interrupt() {
    active = true;
    HostSetProgress(1);
    lockPuzzleInterrupted = false;
    Game::PauseAllSound();
}

GS_Interrupt::~GS_Interrupt() {
    if (GetInstance() != this) return;
    // Deleted before its last update (a shutdown or a level change): the frame loop must not
    // keep waiting for it.
    active = false;
}

void GS_Interrupt::RebuildGpuObjects() {
    TextureManager* textures = TextureManager::GetInstance();
    textures->streamingEnabled = false;
    ModelManager::GetInstance()->ReloadGraphics();
    textures->UnloadAll();
    System* system = System::GetInstance();
    Renderer* renderer = system ? system->GetRenderer() : nullptr;
    if (renderer) renderer->ReleaseGpuResources();
    // The techniques go while the renderer has no GPU objects and come back once it has them.
    TechniqueRegistry* techniques = TechniqueRegistry::GetInstance();
    techniques->UnloadAll();
    if (renderer) renderer->RestoreGpuResources();
    uint32_t cursor = 0;
    techniques->ReloadFrom(cursor, TechniqueReloadBudgetMs);
    textures->streamingEnabled = true;
}

void GS_Interrupt::Finish() {
    // With a level in play the World's paused flag is cleared and the player gets its rested
    // bonus here.
    InterfaceManager* menus = InterfaceManager::GetInstance();
    if (menus && menus->GetTopMenuId() == LockPuzzleMenu) lockPuzzleInterrupted = true;
    done = true;
    GameStateStack::Back();
    active = false;
    Game::ResumeAllSound();
    HostSetProgress(0);
}

void GS_Interrupt::Update() {
    const int32_t counter = updateCount;
    if (counter == 0) {
        // With a level in play the pause menu opens here and the prices are refreshed; an open
        // inventory rebuilds its list.
    } else if (counter == 1) {
        RebuildGpuObjects();
    } else {
        Finish();
    }
    ++updateCount;
    if (TouchManager* touches = TouchManager::GetInstance()) {
        touches->Reset();
        touches->Update();
        touches->ClearTouches();
    }
}

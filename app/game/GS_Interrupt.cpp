#include "app/game/GS_Interrupt.h"

#include "app/android/HostCalls.h"
#include "app/game/GS_GamePlay.h"
#include "app/game/Game.h"
#include "app/game/GameStateStack.h"
#include "engine/core/System.h"
#include "game/characters/Player.h"
#include "game/quests/AchievementManager.h"
#include "gui/InterfaceManager.h"
#include "gui/TouchManager.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/Popup.h"
#include "render/driver/Renderer.h"
#include "render/effects/TechniqueRegistry.h"
#include "render/effects/TextureManager.h"
#include "scene/models/ModelManager.h"
#include "store/IAPCatalogue.h"
#include "world/World.h"

namespace {

// What the technique reload may take; it reloads everything in one call.
constexpr int32_t TechniqueReloadBudgetMs = 10000;

} // namespace

bool GS_Interrupt::active = false;
bool GS_Interrupt::lockPuzzleInterrupted = false;

GS_Interrupt::GS_Interrupt() {
    active = true;
    HostSetProgress(1);
    // The gameplay warms up again once the interruption ends.
    GS_GamePlay::warmUp = true;
    GS_GamePlay::warmUpCounter = 0;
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

void GS_Interrupt::OpenPauseMenu() {
    GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    Popup* popup = Popup::GetInstance();
    AchievementManager* achievements = AchievementManager::GetInstance();
    // The pause menu opens only over plain play: no popup, unlock notice, store or tutorial
    // that stops play in the way.
    if (gameplay && World::GetInstance() && popup && achievements &&
        gameplay->GetHudMode() == GS_GamePlay::HudPlaying && !popup->IsActive() &&
        !achievements->IsPopupShown() && !gameplay->IsStoreOpen() &&
        !gameplay->IsTutorialHoldingPlay())
        gameplay->OpenMenu(PauseMenu);
    if (InterfaceManager* menus = InterfaceManager::GetInstance();
        menus && menus->GetTopMenuId() == ::InventoryMenu::Id) {
        if (InventoryMenu* inventory = menus->Find<InventoryMenu>()) {
            inventory->RebuildItemList();
            inventory->SelectListEntry(0, true);
        }
    }
    if (gameplay) {
        if (IAPCatalogue* catalogue = IAPCatalogue::GetInstance()) catalogue->RefreshPrices();
    }
}

void GS_Interrupt::ResumeLevel() {
    World* world = World::GetInstance();
    if (!GS_GamePlay::GetInstance() || !world) return;
    world->paused = false;
    auto* player = dynamic_cast<Player*>(world->GetPlayer());
    constexpr uint32_t Ready = Entity::FlagPropertiesLoaded | Entity::FlagInitialised;
    if (!player || (player->GetFlags() & Ready) != Ready) return;
    Game* game = Game::GetInstance();
    player->AddRestedBonus(game ? game->GetPauseSeconds() : 0);
    player->UpdateRegeneration();
}

void GS_Interrupt::Finish() {
    ResumeLevel();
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
        OpenPauseMenu();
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

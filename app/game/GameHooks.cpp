/*
 * Holds one table of install and remove pairs through which the layers below get their access to
 * the game. Installing walks the table forward and removing walks it backward. Some rows set plain
 * function pointers, others hand a service object to a port that then owns it. A new connection is
 * added as one row, and its place in the table decides when it is set up and taken down.
 */
#include "app/game/GameHooks.h"

#include "app/android/AndroidBillingBackend.h"
#include "app/android/HostMethods.h"
#include "app/game/GameInventoryServices.h"
#include "app/game/GameMenuScreens.h"
#include "app/game/GameMenuServices.h"
#include "app/game/GameMusicHooks.h"
#include "app/game/GamePlayerHooks.h"
#include "app/game/GamePopupServices.h"
#include "app/game/GameQuestMenuServices.h"
#include "app/game/GameQuestServices.h"
#include "app/game/GameResultScreenServices.h"
#include "app/game/GameScriptGameplay.h"
#include "app/game/GameStoreServices.h"
#include "app/game/GameTutorialServices.h"
#include "app/game/GameWorldEnvironment.h"
#include "app/game/QuestGameHooks.h"
#include "fx/particles/ParticleTemplateReader.h"
#include "game/characters/PlayerController.h"
#include "game/objects/camera/CameraManager.h"
#include "game/quests/Inventory.h"
#include "game/quests/QuestStep.h"
#include "gui/DebugText.h"
#include "gui/hud/HudPageKinds.h"
#include "online/tracking/TrackingEvent.h"
#include "platform/HostDevice.h"
#include "store/InAppPurchaseMgr.h"

#include <memory>

namespace {

// Both members are plain function pointers, so a lambda used in a row must not capture anything.
struct HookStep {
    void (*install)();
    void (*remove)();
};

// A port that owns the game's implementation while installed.
template <class Port, class Implementation>
constexpr HookStep ServiceStep() {
    // The types come from the template arguments, so neither lambda captures and both convert to
    // the pointers of HookStep. Each install makes a new object and passes its ownership to the
    // port; installing null makes the port give it up.
    return {[] { Port::Install(std::make_unique<Implementation>()); },
            [] { Port::Install(nullptr); }};
}

// The camera the scene's 3D debug labels are projected through.
const CameraNode* SceneCamera() {
    // Looked up on each call because the hook is installed before the game's singletons are made;
    // the result is null while there is no camera manager.
    const CameraManager* cameras = CameraManager::GetInstance();
    return cameras ? cameras->GetCameraNode() : nullptr;
}

// The row order is the install order, so a row that relies on another belongs below it. Each
// remove has to undo its own install, as nothing else resets these static hooks. The cast on
// TrackUiEvent selects the function that takes one int32_t.
const HookStep Steps[] = {
    {[] { SetConnectivityProbe(HostIsInternetAvaliable); }, [] { SetConnectivityProbe(nullptr); }},
    {InstallGameWorld, RemoveGameWorld},
    {InstallParticleTemplateReader, RemoveParticleTemplateReader},
    {[] { InstallDebugTextHooks(SceneCamera); }, RemoveDebugTextHooks},
    {InstallHudPageKinds, RemoveHudPageKinds},
    {InstallQuestGameHooks, RemoveQuestGameHooks},
    {InstallMusicHooks, RemoveMusicHooks},
    ServiceStep<MenuServices, GameMenuServices>(),
    ServiceStep<QuestMenuServices, GameQuestMenuServices>(),
    ServiceStep<PopupServices, GamePopupServices>(),
    ServiceStep<GameScreens, GameMenuScreens>(),
    ServiceStep<ResultScreenServices, GameResultScreenServices>(),
    ServiceStep<TutorialServices, GameTutorialServices>(),
    {InstallPlayerHooks, RemovePlayerHooks},
    {[] { PlayerController::trackUiEvent = static_cast<void (*)(int32_t)>(TrackUiEvent); },
     [] { PlayerController::trackUiEvent = nullptr; }},
    ServiceStep<QuestServices, GameQuestServices>(),
    ServiceStep<InventoryServices, GameInventoryServices>(),
    ServiceStep<ScriptGameplay, GameScriptGameplay>(),
    ServiceStep<StoreServices, GameStoreServices>(),
    // The purchase manager the catalogue makes at start-up buys through the host's billing.
    {[] {
         // Only the factory is stored at this point; a billing backend is made when the factory is
         // called.
         InAppPurchaseMgr::SetBackendFactory(
             [] { return std::make_unique<AndroidBillingBackend>(); });
     },
     [] { InAppPurchaseMgr::SetBackendFactory(nullptr); }},
    // The quest steps' collections hear of the items the player gets and loses.
    {[] {
         Inventory::questHooks = {&QuestStep::CheckCollections, &QuestStep::RecheckCollections,
                                  &QuestStep::IsItemWanted};
     },
     [] { Inventory::questHooks = {}; }},
};

} // namespace

void InstallGameHooks() {
    for (const HookStep& step : Steps) step.install();
}

void RemoveGameHooks() {
    // Rows A, B, C are removed as C, B, A, so whatever a row was installed on top of is still
    // there while it is being removed.
    for (auto step = std::rbegin(Steps); step != std::rend(Steps); ++step) step->remove();
}

#include "app/game/GameHooks.h"

#include "app/android/HostMethods.h"
#include "app/game/GameInventoryServices.h"
#include "app/game/GameMenuServices.h"
#include "app/game/GamePlayerHooks.h"
#include "app/game/GamePopupServices.h"
#include "app/game/GameQuestMenuServices.h"
#include "app/game/GameQuestServices.h"
#include "app/game/GameResultScreenServices.h"
#include "app/game/GameScriptGameplay.h"
#include "app/game/GameTutorialServices.h"
#include "app/game/GameWorldEnvironment.h"
#include "app/game/QuestGameHooks.h"
#include "app/game/TrackingEvent.h"
#include "fx/particles/ParticleTemplateReader.h"
#include "game/characters/PlayerController.h"
#include "game/quests/Inventory.h"
#include "game/quests/QuestStep.h"
#include "gui/DebugText.h"
#include "platform/HostDevice.h"

#include <memory>

namespace {

struct HookStep {
    void (*install)();
    void (*remove)();
};

// A port that owns the game's implementation while installed.
template <class Port, class Implementation>
constexpr HookStep ServiceStep() {
    return {[] { Port::Install(std::make_unique<Implementation>()); },
            [] { Port::Install(nullptr); }};
}

const HookStep Steps[] = {
    {[] { SetConnectivityProbe(HostIsInternetAvaliable); }, [] { SetConnectivityProbe(nullptr); }},
    {InstallGameWorld, RemoveGameWorld},
    {InstallParticleTemplateReader, RemoveParticleTemplateReader},
    {InstallDebugTextHooks, RemoveDebugTextHooks},
    {InstallQuestGameHooks, RemoveQuestGameHooks},
    ServiceStep<MenuServices, GameMenuServices>(),
    ServiceStep<QuestMenuServices, GameQuestMenuServices>(),
    ServiceStep<PopupServices, GamePopupServices>(),
    ServiceStep<ResultScreenServices, GameResultScreenServices>(),
    ServiceStep<TutorialServices, GameTutorialServices>(),
    {InstallPlayerHooks, RemovePlayerHooks},
    {[] { PlayerController::trackUiEvent = static_cast<void (*)(int32_t)>(TrackUiEvent); },
     [] { PlayerController::trackUiEvent = nullptr; }},
    ServiceStep<QuestServices, GameQuestServices>(),
    ServiceStep<InventoryServices, GameInventoryServices>(),
    ServiceStep<ScriptGameplay, GameScriptGameplay>(),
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
    for (auto step = std::rbegin(Steps); step != std::rend(Steps); ++step) step->remove();
}

// The gameplay HUD's step (the notification banner; the player controller advances its own
// layout's animations) and its drawing over the scene, which the player controller does.
#include "app/game/GS_GamePlay.h"

#include "app/game/Game.h"
#include "game/characters/PlayerController.h"
#include "game/objects/MapRoutes.h"
#include "game/objects/RaceDef.h"
#include "gui/GuiLevel.h"
#include "gui/HudNotificationQueue.h"
#include "gui/hud/PlayerHud.h"

namespace {

// Until the quest steps queue their objectives, the level's first one is this text.
constexpr int32_t OpeningObjectiveText = 21;
constexpr int16_t NoIcon = -1;

const RaceDef* ShownRace() {
    const MapRoutes* routes = MapRoutes::GetInstance();
    return routes ? routes->race : nullptr;
}

// Without the regular HUD a race's start still shows its tags and countdown.
void DrawRaceStart() {
    const RaceDef* race = ShownRace();
    if (!race || race->countdownMs <= 0) return;
    race->DrawRacerNames();
    race->DrawCountdown();
}

} // namespace

void GS_GamePlay::UpdateHudLayer() {
    HudNotificationQueue* banner = HudNotificationQueue::GetInstance();
    if (banner && !openingObjectiveQueued) {
        openingObjectiveQueued = true;
        banner->PushId(HudNotificationQueue::Objective, OpeningObjectiveText, NoIcon);
    }
    const Game* game = Game::GetInstance();
    if (banner) banner->Update(game ? game->GetStepMs() : Game::NominalStepMs);
}

// The player controller draws the gameplay HUD: the layout's own records, its buttons and
// readouts and the notification banner.
void GS_GamePlay::DrawCinematicRace() {
    // The scene before a race's start hides the HUD, not the racers' tags and the countdown.
    const RaceDef* race = ShownRace();
    if (!race || race->racers.empty()) return;
    race->DrawRacerNames();
    race->DrawCountdown();
}

void GS_GamePlay::DrawHudLayer() {
    if (!IsHudEnabled()) {
        DrawRaceStart();
        return;
    }
    if (PlayerController* controller = PlayerController::GetInstance())
        PlayerHud(*controller).DrawGameplayHud();
    DrawQuestTeleportButton();
}

/*
 * Answers the tutorial prompts' questions about the HUD and the player, draws single HUD parts for
 * them and triggers player actions. Nothing is cached: the controller, layout, gameplay state and
 * player are looked up again on each call, and a missing one gives a neutral result such as 0,
 * false or no drawing. HUD words and the drag zone come from the layout the controller currently
 * uses, so the same request can give different results on foot and while riding.
 */
#include "app/game/GameTutorialServices.h"

#include "app/game/GS_GamePlay.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/quests/Inventory.h"
#include "gui/GuiLevel.h"
#include "gui/GuiLevelManager.h"
#include "gui/hud/Minimap.h"
#include "gui/hud/PlayerHud.h"

namespace {

// The camera drag zone's record in the on-foot and the riding HUD layouts.
constexpr int32_t DragRecord = 31, RidingDragRecord = 9;

Player* ThePlayer() {
    const PlayerController* controller = PlayerController::GetInstance();
    return controller ? dynamic_cast<Player*>(controller->GetControlledPlayer()) : nullptr;
}

// Null when the controller, the layout manager or the layout itself is missing; GetHudWord turns
// that into 0.
const GuiLevel* CurrentHudLayout() {
    const PlayerController* controller = PlayerController::GetInstance();
    const GuiLevelManager* layouts = GuiLevelManager::GetInstance();
    return controller && layouts ? layouts->GetLevel(controller->CurrentLayout()) : nullptr;
}

} // namespace

int32_t GameTutorialServices::GetHudWord(int32_t record, int32_t word) const {
    const GuiLevel* layout = CurrentHudLayout();
    return layout ? layout->GetWord(record, word) : 0;
}

// The fields are filled by position: the icon, its two position values and the used flag. Without
// a controller the caller gets a default icon.
TutorialServices::InteractionIcon GameTutorialServices::GetInteractionIcon() const {
    const PlayerController* controller = PlayerController::GetInstance();
    if (!controller) return {};
    return {controller->interactIcon, controller->interactIconPos[0],
            controller->interactIconPos[1], controller->interactUsed};
}

// Busy means that the HUD is in another mode than playing or that a fade is still running. Having
// no gameplay state counts as not busy.
bool GameTutorialServices::IsGameplayBusy() const {
    const GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    return gameplay &&
           (gameplay->GetHudMode() != GS_GamePlay::HudPlaying || !gameplay->IsFadeFinished());
}

// Also false when the controlled character is not a Player, as the cast in ThePlayer then gives
// null.
bool GameTutorialServices::IsPlayerRiding() const {
    const Player* player = ThePlayer();
    return player && player->IsRiding();
}

void GameTutorialServices::TakeCover() {
    if (Player* player = ThePlayer()) player->TakeCover();
}

void GameTutorialServices::ClearShownOnce(int32_t slot) {
    GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    // Clears one bit of the shown-once word: slot 3 masks out 8, so a value of 10 becomes 2. The
    // range test is needed because shifting a 32-bit value by 32 or more is undefined.
    if (gameplay && slot >= 0 && slot < 32) gameplay->tutorialsShown &= ~(1u << uint32_t(slot));
}

void GameTutorialServices::DrawHudPart(HudPart part) {
    PlayerController* controller = PlayerController::GetInstance();
    // The minimap and the quick item popup need no controller, so they are handled before the null
    // test that guards the remaining parts.
    if (part == HudPart::Minimap) {
        if (Minimap* minimap = Minimap::GetInstance()) minimap->Draw();
        return;
    }
    if (part == HudPart::QuickItemPopup) {
        if (Inventory* inventory = Inventory::GetInstance()) inventory->DrawPopup();
        return;
    }
    if (!controller) return;
    switch (part) {
    case HudPart::VirtualPad:
        // The pad the prompt explains shows at full opacity, however long it was idle.
        controller->pad.alpha = 1.0f;
        PlayerHud(*controller).DrawVirtualPad();
        break;
    case HudPart::ActionButton:
        PlayerHud(*controller).DrawActionButton();
        break;
    case HudPart::FireButton:
        PlayerHud(*controller).DrawFireButton();
        break;
    case HudPart::AimButton:
        PlayerHud(*controller).DrawAimButton();
        break;
    case HudPart::WholeHud:
        PlayerHud(*controller).DrawHud(true);
        break;
    case HudPart::RidingHud:
        PlayerHud(*controller).DrawRidingHud(controller->RidingStaminaShare());
        PlayerHud(*controller).DrawBoostButton();
        break;
    case HudPart::CameraDragZone: {
        // The drag zone's record of the layout shown: the riding layout has it elsewhere.
        const int32_t current = controller->CurrentLayout();
        const GuiLevelManager* layouts = GuiLevelManager::GetInstance();
        // A missing layout manager and a missing layout both end here, with nothing drawn.
        if (GuiLevel* layout = layouts ? layouts->GetLevel(current) : nullptr)
            layout->DrawRecord(
                current == PlayerController::RidingLayout ? RidingDragRecord : DragRecord, 0, 0);
        break;
    }
    default:
        break;
    }
}

void GameTutorialServices::AddExperience(int32_t amount) {
    if (Player* player = ThePlayer()) player->AddExperience(amount, false);
}

void GameTutorialServices::CallHorse() {
    if (PlayerController* controller = PlayerController::GetInstance())
        controller->CallHorse(true, false);
}

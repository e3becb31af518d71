/*
 * Answers the inventory's requests by passing them to the Game, the gameplay state or the tracking
 * manager, whichever exists at the time of the call.
 */
#include "app/game/GameInventoryServices.h"

#include "app/game/GS_GamePlay.h"
#include "app/game/Game.h"
#include "app/game/TrackItemEvent.h"
#include "online/tracking/TrackingManager.h"

namespace {

// The tutorials are bits of one mask tested with a 32-bit shift, so this must not go above 32.
constexpr int32_t TutorialCount = 32;

} // namespace

void GameInventoryServices::SaveCommon() {
    if (Game* game = Game::GetInstance()) game->SaveCommon();
}

bool GameInventoryServices::IsTutorialMode() {
    const GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    return gameplay && gameplay->tutorialMode != 0;
}

bool GameInventoryServices::IsTutorialShown(int32_t n) {
    const GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    // With no gameplay state or a number outside 0 to 31 the tutorial counts as shown, so a caller
    // that asks first does not try to show it. The range check also keeps the shift below defined.
    if (!gameplay || n < 0 || n >= TutorialCount) return true;
    // Tutorial 5, for example, tests the bit 0x20.
    return (gameplay->tutorialsShown & (1u << uint32_t(n))) != 0;
}

void GameInventoryServices::ShowTutorialOnce(int32_t n) {
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance()) gameplay->ShowTutorialOnce(n);
}

// The leading :: in the call picks the free function; without it the name would find this method
// instead.
void GameInventoryServices::TrackItemEvent(const ItemDef& item, int32_t code) {
    if (tralo::TrackingManager* manager = tralo::TrackingManager::GetInstance())
        ::TrackItemEvent(*manager, item, code);
}

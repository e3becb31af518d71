// The HUD's buttons: the menu shortcuts, the badge buttons, the bag button inside menus, the
// promotion and the pause, map, bag and horse buttons of the gameplay view.
#include "engine/core/Application.h"
#include "engine/core/System.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/PlayerDef.h"
#include "gui/GameScreens.h"
#include "gui/TouchManager.h"
#include "sound/SoundManager.h"

#include <algorithm>

namespace {

// The HUD layout's key zones of the buttons.
constexpr int32_t PauseZone = 2;
constexpr int32_t MapZone = 3;
constexpr int32_t Badge1Zone = 16;
constexpr int32_t Badge2Zone = 17;
constexpr int32_t Tab3Zone = 18;
constexpr int32_t Tab0Zone = 21;
constexpr int32_t Tab1Zone = 22;
constexpr int32_t BagZone = 23;
constexpr int32_t HorseZone = 24;
constexpr int32_t PromotionZone = 25;

// Tracking ids of the buttons; the in-game menu's tab n sends TabTrackingBase + n.
constexpr int32_t TabTrackingBase = 11721;
constexpr int32_t MapTracking = 4260;
constexpr int32_t BagTracking = 4265;
constexpr int32_t PromotionTracking = 14093;

// A badge starts blinking when its countdown passes this with new items waiting.
constexpr int32_t BadgeBlinkThresholdMs = 1000;
constexpr int32_t BadgeBlinkMs = 500;
// The promotion screen gets this long before the game pauses behind it.
constexpr int64_t PromotionWaitMs = 2000;
// One pooled point counts as two points of experience in the gauge's second value.
constexpr int32_t RestedPoolFactor = 2;

const char* const ConfirmSound = "sfx_ui_confirm";
const char* const HorseCallSound = "sfx_mc_call_horse";

// Without an application the step is 0 ms, so the badge timers stand still.
int32_t StepMs() {
    const Application* application = System::GetApplication();
    return application ? int32_t(application->GetStepTime().ms) : 0;
}

// A hook that is not installed answers false, so a caller's question must have false as its
// sensible default.
bool Hook(bool (*hook)()) {
    return hook && hook();
}

void PlayUiSound(const char* label) {
    if (SoundManager* sounds = SoundManager::GetInstance()) sounds->PlaySound(label, 0, 0, 0);
}

void Track(int32_t id) {
    if (PlayerController::trackUiEvent) PlayerController::trackUiEvent(id);
}

void OpenMenu(int32_t menuId) {
    GameScreens::Get().OpenMenu(menuId);
}

// The event is tracked even when no hook is installed; tab 3 sends 11721 + 3 = 11724.
void OpenInGameMenu(int32_t tab) {
    if (PlayerController::buttonHooks.openInGameMenu)
        PlayerController::buttonHooks.openInGameMenu(tab);
    Track(TabTrackingBase + tab);
}

// The inventory opens on its item list with the list rebuilt and nothing selected.
void ShowItemList() {
    GameScreens::Get().ShowInventoryItemList();
}

// Two sources count: the menus of GameScreens and the in-game menu, which is known here only
// through its hook.
bool AnyMenuOpen() {
    return GameScreens::Get().IsMenuOpen() || Hook(PlayerController::buttonHooks.inGameMenuOpen);
}

} // namespace

// True when the touch claimed by the key is found in its Up state. With inZone the finger must
// also come up inside the key's rectangle; without it a release anywhere counts, though the zone
// itself must still exist.
bool PlayerController::ReleasedInZone(int32_t key, bool inZone) {
    TouchManager* touches = TouchManager::GetInstance();
    if (!touches) return false;
    const TouchManager::Slot* touch = touches->FindClaimedTouch(key, TouchManager::Up, 0);
    const TouchKeyZone* zone = touch ? touches->FindKeyZoneByKey(key) : nullptr;
    if (!zone) return false;
    return !inZone || zone->rect.Holds(touch->curX, touch->curY);
}

// The promotion wait is tested before the buttons, so a deadline set in this step is first looked
// at in a later one.
void PlayerController::HandleHudTouches() {
    UpdatePromotionWait();
    if (ReleasedInZone(Tab0Zone)) OpenInGameMenu(0);
    if (ReleasedInZone(Tab1Zone)) OpenInGameMenu(1);
    const int32_t stepMs = StepMs();
    UpdateTabBadge1(stepMs);
    UpdateTabBadge2(stepMs);
    if (ReleasedInZone(Tab3Zone)) OpenInGameMenu(3);
    if (AnyMenuOpen() && ReleasedInZone(BagZone) && !Hook(buttonHooks.tutorialMode))
        UseBagButtonInMenu();
    // A running deadline blocks the button: a second tap during the wait neither launches the
    // promotion again nor moves the deadline.
    if (!promotionsOff && promotionDeadlineMs == NoDeadline && ReleasedInZone(PromotionZone)) {
        if (buttonHooks.launchPromotion) buttonHooks.launchPromotion();
        // The host's screen comes up while the steps go on; a later step pauses behind it.
        promotionDeadlineMs = System::GetTimeMs() + PromotionWaitMs;
    }
    UpdateGauges();
}

void PlayerController::UpdateTabBadge1(int32_t stepMs) {
    UpdateTabBadge(0, stepMs, Badge1Zone, false, 1, TabTrackingBase + 1);
}

void PlayerController::UpdateTabBadge2(int32_t stepMs) {
    UpdateTabBadge(1, stepMs, Badge2Zone, true, 2, TabTrackingBase + 2);
}

// Steps the badge's two timers, then handles its button. The blink starts on the crossing, not on
// being below the threshold: with 16 ms steps a countdown of 1016 drops to 1000 and sets blinkMs
// to 500, while the next step starts at 1000 and cannot set it again.
void PlayerController::UpdateTabBadge(int32_t index, int32_t stepMs, int32_t key, bool inZone,
                                      int32_t tab, int32_t trackingId) {
    TabBadge& badge = tabBadges[index];
    if (badge.countdownMs > 0) {
        const int32_t before = badge.countdownMs;
        badge.countdownMs = std::max(0, badge.countdownMs - stepMs);
        // Landing on the threshold counts as passing it: countdowns in whole steps do.
        if (before > BadgeBlinkThresholdMs && badge.countdownMs <= BadgeBlinkThresholdMs &&
            badge.newItems > 0 && badge.blinkMs <= 0)
            badge.blinkMs = BadgeBlinkMs;
    }
    // This also runs in the step that starts the blink, so 500 is already 484 after a 16 ms step.
    if (badge.blinkMs > 0) badge.blinkMs = std::max(0, badge.blinkMs - stepMs);
    if (!ReleasedInZone(key, inZone)) return;
    if (buttonHooks.openInGameMenu) buttonHooks.openInGameMenu(tab);
    Track(trackingId);
}

// What the button does depends on the top menu. Over no menu, the pause menu or the map it opens
// the inventory. On another inventory page it opens the pause menu, or just closes the in-game
// menu if that is up. On the bag tab, or over any other menu, it hides the ad banner and stops.
void PlayerController::UseBagButtonInMenu() {
    const GameScreens& screens = GameScreens::Get();
    // The menu state is read before the close hook runs, so that closing the in-game menu cannot
    // change which branch is taken below.
    const int32_t top = screens.GetTopMenuId();
    const bool inGameMenu = Hook(buttonHooks.inGameMenuOpen);
    const bool topIsInventory = top == GameScreens::InventoryMenuId;
    const bool onFirstPage = topIsInventory && screens.IsInventoryOnBagTab();
    const bool closing = inGameMenu || !topIsInventory || onFirstPage;
    PlayUiSound(ConfirmSound);
    if (closing && inGameMenu && buttonHooks.closeInGameMenu) buttonHooks.closeInGameMenu();
    const bool overGame = top == GameScreens::NoMenu || (topIsInventory && !onFirstPage) ||
                          top == GameScreens::PauseMenuId || top == GameScreens::MapMenuId;
    if (!overGame) {
        if (buttonHooks.hideAdBanner) buttonHooks.hideAdBanner();
        return;
    }
    if (closing && !topIsInventory) {
        OpenMenu(GameScreens::InventoryMenuId);
        Track(BagTracking);
        ShowItemList();
    } else if (!closing) {
        Track(BagTracking);
        OpenMenu(GameScreens::PauseMenuId);
    }
}

// Polled once per step. The deadline is cleared first, so the pause and the tracking happen once
// per launch; a menu that is already open is left in place, but the event is still tracked.
void PlayerController::UpdatePromotionWait() {
    if (promotionDeadlineMs == NoDeadline || System::GetTimeMs() < promotionDeadlineMs) return;
    promotionDeadlineMs = NoDeadline;
    if (!AnyMenuOpen()) OpenMenu(GameScreens::PauseMenuId);
    Track(PromotionTracking);
}

void PlayerController::UpdateGauges() {
    auto* player = dynamic_cast<Player*>(GetControlledPlayer());
    if (!player) return;
    // Regeneration comes before the gauge is set, so the gauge shows this step's health.
    player->UpdateRegeneration();
    healthGauge.SetValue(player->health, player->maxHealth);
    const PlayerDef* definition = player->GetPlayerDef();
    // Without a definition the goal is 0, which also caps the pooled value below.
    const int32_t next = definition ? definition->levels.GetExperience(player->level) : 0;
    // The sum is made in 64 bits so that doubling the pool cannot overflow, then capped at the
    // goal. With 300 experience, a goal of 1000 and a pool of 50 the second value is 400; a pool
    // of 400 would give 1100 and is cut to 1000.
    const int64_t withPool =
        int64_t(player->experience) + int64_t(RestedPoolFactor) * player->bonusXpPool;
    experienceGauge.SetValues(float(player->experience), float(std::min<int64_t>(withPool, next)),
                              float(next));
}

void PlayerController::UpdateHudButtons() {
    if (!Hook(buttonHooks.gameplayExists)) return;
    // Without the hook the flag keeps its last value.
    if (buttonHooks.horseCallsAllowed) horseCallAllowed = buttonHooks.horseCallsAllowed();
    // A hint on screen blocks the pause and map buttons, but not the host keys, the bag or the
    // horse.
    const bool hint = Hook(buttonHooks.hintShowing);
    // Both host keys are taken, so that neither press is left for a later step.
    const bool backKey = Hook(buttonHooks.takeBackKey);
    const bool menuKey = Hook(buttonHooks.takeMenuKey);
    for (const bool pressed : {backKey, menuKey}) {
        if (!pressed) continue;
        OpenMenu(GameScreens::PauseMenuId);
        PlayUiSound(ConfirmSound);
    }
    // At most one of these buttons acts per step, and the earlier one in the chain wins.
    if (!hint && ReleasedInZone(PauseZone)) {
        OpenMenu(GameScreens::PauseMenuId);
        PlayUiSound(ConfirmSound);
    } else if (!hint && ReleasedInZone(MapZone)) {
        OpenMenu(GameScreens::MapMenuId);
        Track(MapTracking);
        PlayUiSound(ConfirmSound);
    } else if (!AnyMenuOpen() && ReleasedInZone(BagZone) && !Hook(buttonHooks.tutorialMode)) {
        // With a menu open the menu shortcuts took the bag button already.
        OpenMenu(GameScreens::InventoryMenuId);
        ShowItemList();
        Track(BagTracking);
        PlayUiSound(ConfirmSound);
    } else if (ReleasedInZone(HorseZone) && horseCallAllowed && !controlsSuspended) {
        // The call sound is for a player on foot; CallHorse itself runs in the saddle too.
        if (!IsRiding()) PlayUiSound(HorseCallSound);
        CallHorse(true, false);
    }
}

#include "app/game/GamePlayerHooks.h"

#include "app/game/ControllerGameHooks.h"
#include "app/game/GS_GamePlay.h"
#include "app/game/Game.h"
#include "app/game/GameCampsiteHooks.h"
#include "app/game/GameChestHooks.h"
#include "app/game/GameLostRoomHooks.h"
#include "app/game/GameMapViewHooks.h"
#include "app/game/GameNpcHooks.h"
#include "app/game/GameRaceHooks.h"
#include "app/game/GameTriggerHooks.h"
#include "app/game/HudButtonGameHooks.h"
#include "app/game/HudWidgetHooks.h"
#include "app/game/TimerRegistry.h"
#include "engine/core/DataReader.h"
#include "engine/core/WritableStream.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/PlayerDef.h"
#include "game/objects/Trigger.h"
#include "game/quests/Inventory.h"
#include "game/quests/LootList.h"
#include "gui/InputState.h"
#include "gui/TouchManager.h"
#include "online/tracking/TrackingEvent.h"
#include "online/tracking/TrackingManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The fire control's key zone, and the touch-pad mode in which a touch there fires by itself.
constexpr int32_t FireKey = 5;
constexpr int32_t PointerTouchPadMode = 1;
constexpr float MsPerSecond = 1000.0f;
constexpr double TruncationSlackSeconds = 0.0005;
// The camera byte of a level record written without a controller: the outside camera.
constexpr uint8_t OutsideCamera = 1;
// The level button's badge (the HUD's second) runs this long after a level-up.
constexpr int32_t LevelBadge = 1;
constexpr int32_t LevelBadgeMs = 5000;

void AnnounceLevelUp() {
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance()) gameplay->levelUpPending = true;
    // The level button's badge: a new level waits to be looked at.
    if (PlayerController* controller = PlayerController::GetInstance()) {
        PlayerController::TabBadge& badge = controller->tabBadges[LevelBadge];
        badge.countdownMs = LevelBadgeMs;
        ++badge.newItems;
    }
}

void SaveCommon() {
    if (Game* game = Game::GetInstance()) game->SaveCommon();
}

int32_t RestartLevelUpTimer() {
    TimerRegistry* timers = TimerRegistry::GetInstance();
    NamedTimer* timer = timers ? timers->Find(Game::LevelUpTimer) : nullptr;
    if (!timer) return 0;
    // A timer from a damaged tracking save may hold anything: whole seconds within int32. The
    // steps' float seconds fall a little short of their sum (50 steps of 40 ms are 1.999999),
    // so half a millisecond is allowed before the truncation.
    const double elapsed = double(timer->GetElapsed()) + TruncationSlackSeconds;
    const int32_t seconds =
        std::isnan(elapsed)
            ? 0
            : int32_t(std::clamp(elapsed, double(std::numeric_limits<int32_t>::min()),
                                 double(std::numeric_limits<int32_t>::max())));
    timer->Restart();
    return seconds;
}

void SendLevelUpEvent(int32_t type, int32_t first, int32_t second, int32_t third) {
    SendTrackingEvent(tralo::TrackingManager::GetInstance(), type, first, second, third, 0, 0);
}

// The Game marks its common save and load as "restoring", and its common state as pending
// until the common data was loaded or saved once in this run.
bool IsCommonPass() {
    const Game* game = Game::GetInstance();
    return game && game->restoring;
}

bool IsFirstCommonLoad() {
    const Game* game = Game::GetInstance();
    return game && game->commonStatePending;
}

void GiveStartingLoot(Player& player) {
    LootList loot;
    loot.LoadFromTemplate(player.GetPlayerDef());
    loot.Give(true, true, false, false);
}

// Without an inventory nothing is written, and nothing is read back.
void SaveInventory(WritableStream& stream) {
    if (Inventory* inventory = Inventory::GetInstance()) inventory->Save(stream);
}

bool LoadInventory(Stream& stream) {
    Inventory* inventory = Inventory::GetInstance();
    return !inventory || inventory->Load(stream);
}

void EnsureLevelUpTimer() {
    if (TimerRegistry* timers = TimerRegistry::GetInstance())
        timers->GetOrCreate(Game::LevelUpTimer);
}

// The controller's byte is in every level record, so that the record reads the same with and
// without a controller.
void SaveController(WritableStream& stream) {
    if (const PlayerController* controller = PlayerController::GetInstance()) {
        controller->SaveCameraMode(stream);
        return;
    }
    stream.Write(&OutsideCamera, 1);
}

bool LoadController(Stream& stream) {
    if (PlayerController* controller = PlayerController::GetInstance())
        return controller->LoadCameraMode(stream);
    DataReader in(stream, "the player controller's record");
    uint8_t ignored = 0;
    return in.U8(ignored);
}

// Play time counts while the player steps, in the timer's seconds.
void AddPlayTime(float frameMs) {
    TimerRegistry* timers = TimerRegistry::GetInstance();
    if (NamedTimer* timer = timers ? timers->Find(Game::LevelUpTimer) : nullptr)
        timer->AddTime(frameMs / MsPerSecond);
}

// A touch of any state inside the fire control's key zone.
bool FireZoneHasTouch() {
    TouchManager* touches = TouchManager::GetInstance();
    const TouchKeyZone* zone = touches ? touches->FindKeyZoneByKey(FireKey) : nullptr;
    return zone && touches->FindTouchInRect(zone->rect, TouchManager::AnyState);
}

bool FireZoneTouched() {
    const Game* game = Game::GetInstance();
    if (!game || game->hardwarePadInUse || game->touchPadMode != PointerTouchPadMode) return false;
    return FireZoneHasTouch();
}

// With a hardware pad in use, the fire key held by a touch in its zone (touch mode 1) is not an
// attack that puts the player in combat.
bool AttackHeldOnPadTouch() {
    const Game* game = Game::GetInstance();
    const InputState* input = InputState::GetInstance();
    if (!game || !game->hardwarePadInUse || game->touchPadMode != PointerTouchPadMode || !input ||
        !input->IsKeyDown(FireKey))
        return false;
    return FireZoneHasTouch();
}

// With a hardware pad the touch HUD's fire control decides whether an attack draws the
// holstered weapon: not when the control is hidden (the tutorial holds the shot back, or a race
// runs), nor when it is touched while the touch pad acts as pointer keys.
bool HolsteredAttackRefused() {
    const Game* game = Game::GetInstance();
    if (!game || !game->hardwarePadInUse) return false;
    const PlayerControllerHooks& controls = PlayerController::hooks;
    const bool fireShown =
        (!controls.tutorialAllows || controls.tutorialAllows(PlayerController::FirePermission)) &&
        !(controls.raceRunning && controls.raceRunning());
    return !fireShown || (game->touchPadMode == PointerTouchPadMode && FireZoneHasTouch());
}

// The controller gets its own player off; any other player gets off by itself.
void DismountAndReset(Player& player) {
    PlayerController* controller = PlayerController::GetInstance();
    if (controller && controller->GetControlledPlayer() == &player)
        controller->DismountAndReset(false);
    else
        player.OnDismounted();
}

// The gameplay state's side of the player's death: its focus target and its hint ticker.
void SetFocusTarget(Entity* target) {
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance()) gameplay->SetFocusTarget(target);
}

HintTicker* GetHintTicker() {
    GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    return gameplay ? gameplay->GetHintTicker() : nullptr;
}

bool IsCinematic() {
    const GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    return gameplay && gameplay->cinematic;
}

void SetCinematic(bool on) {
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance()) gameplay->cinematic = on;
    // A cinematic may place the player anywhere: no crossing from where it stood.
    if (const Player* player = on ? Trigger::WorldPlayer() : nullptr)
        Trigger::MarkReferencePoint(*player);
}

void ShowTutorialOnce(int32_t tutorial) {
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance()) gameplay->ShowTutorialOnce(tutorial);
}

bool HardwareControls() {
    const Game* game = Game::GetInstance();
    return game && game->hardwarePadInUse;
}

} // namespace

void InstallPlayerHooks() {
    PlayerHooks& h = Player::hooks;
    h.isCommonPass = IsCommonPass;
    h.isFirstCommonLoad = IsFirstCommonLoad;
    h.giveStartingLoot = GiveStartingLoot;
    h.saveInventory = SaveInventory;
    h.loadInventory = LoadInventory;
    h.ensureLevelUpTimer = EnsureLevelUpTimer;
    h.saveController = SaveController;
    h.loadController = LoadController;
    h.announceLevelUp = AnnounceLevelUp;
    h.saveCommon = SaveCommon;
    h.restartLevelUpTimer = RestartLevelUpTimer;
    h.sendTrackingEvent = SendLevelUpEvent;
    h.dismountAndReset = DismountAndReset;
    h.setFocusTarget = SetFocusTarget;
    h.hintTicker = GetHintTicker;
    h.attackHeldOnPadTouch = AttackHeldOnPadTouch;
    h.holsteredAttackRefused = HolsteredAttackRefused;
    Player::frameHooks = {AddPlayTime, FireZoneTouched};
    PlayerController::hooks.isCinematic = IsCinematic;
    PlayerController::hooks.setCinematic = SetCinematic;
    InstallControllerGameHooks();
    PlayerController::hooks.showTutorialOnce = ShowTutorialOnce;
    PlayerController::hooks.hardwareControls = HardwareControls;
    InstallHudButtonHooks();
    InstallNpcHooks();
    InstallTriggerHooks();
    InstallChestHooks();
    InstallCampsiteHooks();
    InstallLostRoomHooks();
    InstallMapViewHooks();
    InstallHudWidgetHooks();
    InstallRaceHooks();
}

void RemovePlayerHooks() {
    RemoveHudWidgetHooks();
    RemoveNpcHooks();
    RemoveTriggerHooks();
    RemoveChestHooks();
    RemoveCampsiteHooks();
    RemoveLostRoomHooks();
    RemoveMapViewHooks();
    RemoveRaceHooks();
    Player::hooks = {};
    Player::frameHooks = {};
    PlayerController::hooks = {};
    RemoveHudButtonHooks();
}

/*
 * Carries the popup's requests to whoever can answer them: the Android host functions, the
 * engine's input and event singletons, and the gameplay state, world and player. The singletons
 * are looked up on each call, not kept, and where a lookup gives null the method does nothing or
 * returns a neutral value such as 0, -1 or false. The object holds no state of its own; even the
 * banner flag is a static of GS_GamePlay. For the revive list, StepBehind keeps the death scene
 * moving while the list is up, and then either GiveUp or EndDeathScene closes the scene.
 */
#include "app/game/GamePopupServices.h"

#include "app/android/DeviceQuirks.h"
#include "app/android/HostMethods.h"
#include "app/game/GS_GamePlay.h"
#include "app/game/Game.h"
#include "app/game/SNSRequestResultGameEvent.h"
#include "engine/core/EventListener.h"
#include "engine/core/EventManager.h"
#include "game/ai/AICharacter.h"
#include "game/characters/Actor.h"
#include "game/characters/CharacterDef.h"
#include "game/characters/PlayerController.h"
#include "game/quests/AchievementManager.h"
#include "gui/InputState.h"
#include "gui/InterfaceManager.h"
#include "gui/TouchManager.h"
#include "gui/hud/PlayerHud.h"
#include "gui/menus/InventoryMenu.h"
#include "online/GameIdSettings.h"
#include "render/driver/DeviceProfile.h"
#include "world/World.h"

namespace {
// Serves both as the id to listen for and as the template argument of the result type, so the two
// can't drift apart; with different numbers the cast in the listener would give null and no result
// would get through.
constexpr int32_t LoginResultEvent = 202;
// The one popup kind for which StepBehind does its work.
constexpr int32_t ReviveListKind = 4;
// The player's action when the revive list gives up.
constexpr int32_t GiveUpAction = 96;
// Played on the killer in EndDeathScene, before its AI is switched on again.
constexpr int32_t KillerStandAction = 1;
} // namespace

// The host answers with an integer, and a result other than zero counts as connected.
bool GamePopupServices::IsInternetAvailable() {
    return HostIsInternetAvaliable() != 0;
}

void GamePopupServices::ShowToast(const char* text) {
    HostShowToast(text);
}

void GamePopupServices::PostEmail(const char* subject, const char* body, const char* extra) {
    HostPostEmail(subject, body, extra);
}

void GamePopupServices::PostSms(const char* text, const char* link) {
    HostPostSms(text, link);
}

void GamePopupServices::LaunchQVLive(int32_t languageCode) {
    HostLaunchQVLive(languageCode);
}

void GamePopupServices::OpenBrowser(const char* url) {
    HostOpenBrowser(url);
}

bool GamePopupServices::IsAdBannerShown() const {
    return GS_GamePlay::adBannerShown;
}

// The flag guards the host call: a second call finds it false and returns, so the host is asked to
// hide the ads once per showing. Being static, the flag can be read and cleared without a gameplay
// instance.
void GamePopupServices::HideAdBanner() {
    if (!GS_GamePlay::adBannerShown) return;
    GS_GamePlay::adBannerShown = false;
    HostHideAds();
}

// The callback is copied into the event listener and outlives this call, so whatever it captures
// by reference or pointer must still exist when the result arrives. It must hold a function, since
// calling an empty std::function throws. Without an event manager nothing is registered and the
// callback is not called.
void GamePopupServices::ListenForLoginResult(std::function<void(bool)> listener) {
    EventManager* events = EventManager::GetInstance();
    if (!events) return;
    events->AddListener(
        LoginResultEvent,
        std::make_shared<EventListener>(this, [listener](game::common::EventPtr event) {
            using Result = game::sns::SNSRequestResultGameEvent<LoginResultEvent>;
            // An event of another type casts to null and is ignored. A failed login is still
            // reported, as false, so the caller hears of both outcomes.
            if (const auto* result = dynamic_cast<const Result*>(event.get()))
                listener(result->GetSuccess());
        }));
}

// Touches and input state are cleared independently; one being absent doesn't stop the other.
void GamePopupServices::ClearInput() {
    if (TouchManager* touches = TouchManager::GetInstance()) touches->ClearTouches();
    if (InputState* input = InputState::GetInstance()) input->Clear();
}

int32_t GamePopupServices::GetLanguage() const {
    const Game* game = Game::GetInstance();
    return game ? game->language : 0;
}

int32_t GamePopupServices::GetDeviceProfile() const {
    return GetDeviceProfileId();
}

bool GamePopupServices::HidesSmsShare() const {
    return DeviceQuirks::hidePopupElement24;
}

// Without a world the result is -1, below the 0 from which Game's progress code treats a level as
// having save files.
int32_t GamePopupServices::GetLevelIndex() const {
    const World* world = World::GetInstance();
    return world ? world->GetLevelIndex() : -1;
}

bool GamePopupServices::IsTutorialMode() const {
    const GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    return gameplay && gameplay->tutorialMode != 0;
}

std::string GamePopupServices::GetGameId() const {
    return GetConfiguredGameId();
}

// Only the camera receives stepMs; the world's update and the HUD's touch handling take no time
// from here. Each of the three parts is skipped on its own when its object is absent.
void GamePopupServices::StepBehind(int32_t kind, int32_t stepMs) {
    // The death scene goes on behind the revive list: its camera, the world and the HUD.
    if (kind != ReviveListKind) return;
    // The camera is stepped only while the HUD is in its death-camera mode, so a revive list shown
    // in another mode leaves the camera alone.
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
        gameplay && gameplay->GetHudMode() == GS_GamePlay::HudDeathCamera)
        gameplay->UpdateDeathCamera(stepMs);
    if (World* world = World::GetInstance()) world->Update(true);
    if (PlayerController* controller = PlayerController::GetInstance())
        controller->HandleHudTouches();
}

// A PlayerHud is built around the controller for this one draw and dropped afterwards, so no HUD
// object has to be kept in step with the controller.
void GamePopupServices::DrawHud() {
    if (PlayerController* controller = PlayerController::GetInstance())
        PlayerHud(*controller).DrawHud(true);
}

// Both the action and the achievement report need the player as an Actor, so without a world or
// such a player neither happens. The report passes null as its first argument and the player's own
// definition as the second.
void GamePopupServices::GiveUp() {
    const World* world = World::GetInstance();
    auto* player = world ? dynamic_cast<Actor*>(world->GetPlayer()) : nullptr;
    if (!player) return;
    player->PlayAction(GiveUpAction);
    if (AchievementManager* achievements = AchievementManager::GetInstance())
        achievements->OnKill(nullptr, player->GetDefinition(), false);
}

void GamePopupServices::OpenEquipmentMenu() {
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance()) gameplay->OpenEquipmentMenu();
}

// The sale's shop button opens the inventory on its weapons shelf.
void GamePopupServices::OpenShop() {
    // The menu is opened before it is looked up, and the tab is set last, on the instance that
    // Find returns. If Find returns null, the tab is not set.
    OpenMenu(InventoryMenu::Id);
    const InterfaceManager* menus = InterfaceManager::GetInstance();
    if (InventoryMenu* inventory = menus ? menus->Find<InventoryMenu>() : nullptr)
        inventory->SetTab(InventoryMenu::WeaponsTab);
}

// The revived player plays on: the HUD back to normal, no cinematic, and the killer, standing,
// gets its AI back when the death had switched it off.
void GamePopupServices::EndDeathScene() {
    // Nothing is changed without a gameplay state, since the HUD mode, the cinematic and the
    // killer all belong to it.
    GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    if (!gameplay) return;
    gameplay->SetHudMode(GS_GamePlay::HudPlaying);
    gameplay->SetCinematic(false, false, false);
    // The cast gives null both for an empty killer and for one that isn't an Actor; either way the
    // HUD and cinematic have already been restored.
    if (auto* actor = dynamic_cast<Actor*>(gameplay->killer)) {
        actor->PlayAction(KillerStandAction);
        // Two tests must pass: the killer is an AICharacter and its kind is Npc. A killer that
        // fails either one still plays the standing action but its AI is left as it was.
        if (auto* ai = dynamic_cast<AICharacter*>(gameplay->killer);
            ai && actor->GetKind() == Actor::Kind::Npc)
            ai->SetAiEnabled(true);
    }
}

void GamePopupServices::OpenMenu(int32_t menuId) {
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance()) gameplay->OpenMenu(menuId);
}

void GamePopupServices::OpenInGameStore(int32_t page) {
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance()) gameplay->OpenInGameMenu(page);
}

/*
 * Carries the menus' requests to the running game. Each call looks up the singleton it needs at
 * that moment, so no pointer is held here that could outlive a Game or a gameplay state. Where the
 * singleton is missing, a setter does nothing and a getter gives a fixed fallback. Level changes
 * go through GameStateStack, while key presses and the banner are tracked in static flags of Game
 * and GS_GamePlay that other code shares.
 */
#include "app/game/GameMenuServices.h"

#include "app/android/GlueState.h"
#include "app/android/HostCalls.h"
#include "app/android/HostMethods.h"
#include "app/game/GS_ChangeLevel.h"
#include "app/game/GS_Continue.h"
#include "app/game/GS_GamePlay.h"
#include "app/game/GS_Interrupt.h"
#include "app/game/Game.h"
#include "app/game/GameStateStack.h"
#include "engine/core/TextTable.h"
#include "game/characters/PlayerController.h"
#include "game/quests/Quest.h"
#include "gui/hud/PlayerHud.h"
#include "online/tracking/TrackingEvent.h"
#include "online/tracking/TrackingManager.h"

namespace {

// The script switch that keeps the menus closed in tutorial mode.
constexpr size_t MenusSwitch = 6;
// The host's banner placements: the one every screen shows, and the inventory's.
constexpr int32_t CommonAdPlacement = 0;
constexpr int32_t InventoryAdPlacement = 1;

} // namespace

void GameMenuServices::StartLevel(const char* name) {
    // A refused name returns before any state is created, so the current state stays in place.
    if (!GS_ChangeLevel::AcceptsLevelName(name)) return;
    GameStateStack::ChangeState(new GS_ChangeLevel(name));
}

void GameMenuServices::ContinueGame() {
    GameStateStack::ChangeState(new GS_Continue());
}

void GameMenuServices::DeleteAllSaves() {
    if (Game* game = Game::GetInstance()) game->DeleteAllSaves();
}

int32_t GameMenuServices::GetMusicVolume() const {
    const Game* game = Game::GetInstance();
    return game ? game->musicVolume : 0;
}

int32_t GameMenuServices::GetSoundVolume() const {
    const Game* game = Game::GetInstance();
    return game ? game->soundVolume : 0;
}

void GameMenuServices::SetMusicVolume(int32_t percent) {
    if (Game* game = Game::GetInstance()) game->SetMusicVolume(percent);
}

void GameMenuServices::SetSoundVolume(int32_t percent) {
    if (Game* game = Game::GetInstance()) game->SetSoundVolume(percent);
}

void GameMenuServices::SetLanguageSetting(int32_t language) {
    // Only the field changes here; the HUD layout and the saving are left to SetHudLayout and
    // SaveSettings.
    if (Game* game = Game::GetInstance()) game->language = language;
}

void GameMenuServices::SaveSettings() {
    if (Game* game = Game::GetInstance()) game->SaveSettings();
}

void GameMenuServices::SetHudLayout(int32_t language) {
    if (Game* game = Game::GetInstance()) game->SetHudLayout(language);
}

bool GameMenuServices::TakeBackRequest() {
    // The exchange reads and clears the flag in one atomic step, so a press is reported once and
    // one arriving at the same moment is not lost between a read and a write.
    return Game::backPressed.exchange(false);
}

void GameMenuServices::HideAdBanner() {
    // The host is asked only when a banner is marked as shown, so repeated calls are harmless. The
    // re-show request is left as it was.
    if (!GS_GamePlay::adBannerShown) return;
    GS_GamePlay::adBannerShown = false;
    HostHideAds();
}

const char* GameMenuServices::GetGameVersion() const {
    // The leading :: picks the global function; without it the name would find this method and
    // recurse without end.
    return ::GetGameVersion();
}

bool GameMenuServices::IsCompactDevice() const {
    return glueZeusDevice.load() != 0 || glueDocomoZeusDevice.load() != 0;
}

void GameMenuServices::DrawScene() {
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance()) gameplay->DrawScene();
}

void GameMenuServices::SendTrackingEvent(int32_t type, int32_t first, int32_t second) {
    ::SendTrackingEvent(tralo::TrackingManager::GetInstance(), type, first, second, 0, 0, 0);
}

// The chest's two move counts bound the range of puzzle sets; its tries are the move limit.
MenuServices::LockPuzzleSettings GameMenuServices::GetLockPuzzleSettings() const {
    const GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    if (!gameplay) return {};
    // The values are matched by position, maximum before minimum and then the tries, so the order
    // must follow the fields of LockPuzzleSettings.
    return {gameplay->lockPuzzleMaxMoves, gameplay->lockPuzzleMinMoves, gameplay->lockPuzzleTries};
}

void GameMenuServices::SetLockPuzzleSolved(bool solved) {
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance()) gameplay->lockPuzzleSolved = solved;
}

bool GameMenuServices::TakeLockPuzzleInterruption() {
    // The flag is copied before it is cleared; a second call gives false until it is set again.
    const bool interrupted = GS_Interrupt::lockPuzzleInterrupted;
    GS_Interrupt::lockPuzzleInterrupted = false;
    return interrupted;
}

void GameMenuServices::FlipFrameCounter() {
    // The flag is static, so this works without a gameplay state and the choice outlasts one.
    GS_GamePlay::showFrameCounter = !GS_GamePlay::showFrameCounter;
}

void GameMenuServices::SetReminderTest(bool on) {
    if (Game* game = Game::GetInstance()) game->shortReminders = on;
}

void GameMenuServices::DeleteSaveFile(const char* name) {
    // Building a std::string from a null pointer is undefined, so null is replaced first.
    if (Game* game = Game::GetInstance()) game->DeleteSaveFile(std::string(name ? name : ""));
}

bool GameMenuServices::TakePauseBackRequest() {
    return Game::menuPressed.exchange(false);
}

// Hardware keys drive the menus once the host reports a keyboard, or while a hardware pad is in
// use.
int32_t GameMenuServices::GetInputMode() const {
    const Game* game = Game::GetInstance();
    // The && binds tighter than the ?:, so without a Game the result is 0 even when the keyboard
    // flag is 1.
    return game && (game->hardwarePadInUse || glueKeyboardEnabled.load() == 1) ? 1 : 0;
}

namespace {

// Shows the banner at a placement unless it is shown and the re-show request already is as
// that placement leaves it; the common placement consumes a request, the inventory's makes one.
void ShowBannerAt(int32_t placement, bool reshowAfter) {
    // Example: after the common banner (request false), the inventory passes true, so the flags
    // differ and placement 1 is shown. A second inventory call returns here. The next common call
    // passes false, differs again and brings placement 0 back.
    if (GS_GamePlay::adBannerShown && GS_GamePlay::adReshowRequested == reshowAfter) return;
    GS_GamePlay::adReshowRequested = reshowAfter;
    GS_GamePlay::adBannerShown = true;
    const Game* game = Game::GetInstance();
    HostShowAds(game ? game->language : 0, placement, glueOrientation.load());
}

} // namespace

void GameMenuServices::ShowAdBanner() {
    ShowBannerAt(CommonAdPlacement, false);
}

void GameMenuServices::ShowInventoryAdBanner() {
    ShowBannerAt(InventoryAdPlacement, true);
}

bool GameMenuServices::IsAdBannerShown() const {
    return GS_GamePlay::adBannerShown;
}

void GameMenuServices::HandleHudTouches() {
    if (PlayerController* player = PlayerController::GetInstance()) player->HandleHudTouches();
}

void GameMenuServices::DrawHud() {
    // The HUD object is built around the controller for this one draw and destroyed after it, so
    // it can keep nothing between frames.
    if (PlayerController* player = PlayerController::GetInstance())
        PlayerHud(*player).DrawHud(true);
}

bool GameMenuServices::IsQuestRunning() const {
    return Quest::runningMainQuest != nullptr;
}

bool GameMenuServices::StopRunningQuest() {
    Quest* quest = Quest::runningMainQuest;
    GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    // The quest is tested before its linker is read. False tells the caller that nothing was
    // stopped.
    if (!quest || !quest->linker || !gameplay) return false;
    gameplay->StopQuest(quest->linker, 0);
    return true;
}

bool GameMenuServices::IsTutorialMode() const {
    const GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    return gameplay && gameplay->tutorialMode != 0;
}

bool GameMenuServices::AreMenusEnabled() const {
    const GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    // Without a gameplay state there is no switch to obey, so the menus count as enabled; with
    // one, a zero in the switch closes them.
    return !gameplay || gameplay->controlSwitches[MenusSwitch] != 0;
}

void GameMenuServices::OpenEquipmentMenu() {
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance()) gameplay->OpenEquipmentMenu();
}

void GameMenuServices::SaveAndExit() {
    // The save must come before HostExit, since nothing after that call can be relied on to run.
    // The exit is requested even without a Game.
    if (Game* game = Game::GetInstance()) game->SaveOnStop();
    HostExit();
}

bool GameMenuServices::IsOnline() const {
    return HostIsInternetAvaliable() != 0;
}

void GameMenuServices::ShowToast(int32_t textId) {
    const TextTable* texts = TextTable::GetInstance();
    // Both a missing table and a missing text end as null here, which the next line turns into an
    // empty string.
    const char* text = texts ? texts->GetText(textId) : nullptr;
    HostShowToast(text ? text : "");
}

void GameMenuServices::OpenTwitterPage() {
    HostTouchTwitter();
}

void GameMenuServices::OpenFacebookPage() {
    HostTouchFacebook();
}

void GameMenuServices::OpenPortal(int32_t hostLanguage) {
    HostLaunchQVLive(hostLanguage);
}

MenuServices::PlaySettings GameMenuServices::GetPlaySettings() const {
    const Game* game = Game::GetInstance();
    if (!game) return {};
    // Matched by position: strength, aim assist, notifications, floating stick. SetPlaySettings
    // writes the same four pairs back, so a change to one needs the other.
    return {game->aimOptionValue, game->aimOption, game->remindersEnabled, game->padOption};
}

void GameMenuServices::SetPlaySettings(const PlaySettings& settings) {
    Game* game = Game::GetInstance();
    if (!game) return;
    game->aimOptionValue = settings.aimAssistStrength;
    game->aimOption = settings.aimAssist;
    game->remindersEnabled = settings.notifications;
    game->padOption = settings.floatingStick;
}

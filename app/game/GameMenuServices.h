/*
 * Declares the menus' service object as overrides of MenuServices, so menu code can work through
 * the base class without including the game's headers. It adds no data members; what the calls
 * read or change lives in the game's singletons and static flags.
 */
#pragma once
// The game's side of the menus' services: level changes through the game-state stack, the
// settings and saves of the Game, the shared key and banner flags and the tracking queue.
// Game::Init installs it before the menus are built.
#include "gui/menus/MenuServices.h"

class GameMenuServices : public MenuServices {
public:
    void StartLevel(const char* name) override;
    void ContinueGame() override;
    void DeleteAllSaves() override;
    int32_t GetMusicVolume() const override;
    int32_t GetSoundVolume() const override;
    void SetMusicVolume(int32_t percent) override;
    void SetSoundVolume(int32_t percent) override;
    void SetLanguageSetting(int32_t language) override;
    void SaveSettings() override;
    void SetHudLayout(int32_t language) override;
    // A consuming read: the first caller gets the press and later ones get false, so two menus
    // polling in the same frame cannot both act on it.
    bool TakeBackRequest() override;
    void HideAdBanner() override;
    const char* GetGameVersion() const override;
    bool IsCompactDevice() const override;
    void DrawScene() override;
    void SendTrackingEvent(int32_t type, int32_t first, int32_t second) override;
    LockPuzzleSettings GetLockPuzzleSettings() const override;
    void SetLockPuzzleSolved(bool solved) override;
    bool TakeLockPuzzleInterruption() override;
    void FlipFrameCounter() override;
    void SetReminderTest(bool on) override;
    void DeleteSaveFile(const char* name) override;
    bool TakePauseBackRequest() override;
    int32_t GetInputMode() const override;
    void ShowAdBanner() override;
    // Shares its shown flag with ShowAdBanner and HideAdBanner, so one hide covers either
    // placement.
    void ShowInventoryAdBanner() override;
    bool IsAdBannerShown() const override;
    void HandleHudTouches() override;
    void DrawHud() override;
    bool IsQuestRunning() const override;
    // Acts only on a running main quest that has a linker; StopQuestFromMap also handles a current
    // step or a linked quest.
    bool StopRunningQuest() override;
    bool IsTutorialMode() const override;
    bool AreMenusEnabled() const override;
    void OpenEquipmentMenu() override;
    void SaveAndExit() override;
    bool IsOnline() const override;
    bool IsFreeCashReady() const override;
    void ShowFreeCashOffers() override;
    void ShowToast(int32_t textId) override;
    void OpenTwitterPage() override;
    void OpenFacebookPage() override;
    void OpenPortal(int32_t hostLanguage) override;
    PlaySettings GetPlaySettings() const override;
    void SetPlaySettings(const PlaySettings& settings) override;
    // The map and the travel menus (GameMenuServicesTravel.cpp).
    bool CanStopQuest() const override;
    // Tries the running quest, then the current step, then the linked quest, and ends only the
    // first one found; the result tells which kind it was.
    QuestStop StopQuestFromMap() override;
    void RestCampsiteInUse(int32_t state) override;
    int32_t GetPlayerLevel() const override;
    int32_t GetWorldLevelIndex() const override;
    void TravelToArea(const char* name) override;
    void LoadLevelPath(const char* path) override;
    // Only marks the request on the Game; no save runs inside the call, and a later call
    // overwrites the flag.
    void RequestProgressSave(bool flag) override;
};

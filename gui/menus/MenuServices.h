#pragma once
// What the menus ask of the game above them: level starts, saves, settings, the shared key and
// banner flags, the game view behind a menu and the tracking queue. The game installs its
// implementation (a subclass); without one the menus reach this base, whose operations do
// nothing, so that menus run on their own in tools and tests.
#include <cstdint>
#include <memory>

class MenuServices {
public:
    MenuServices() = default;
    MenuServices(const MenuServices&) = delete;
    MenuServices& operator=(const MenuServices&) = delete;
    virtual ~MenuServices() = default;

    // The installed services, or a shared base that does nothing.
    static MenuServices& Get();
    // Owns the services from now on, deleting the ones before; null removes them.
    static void Install(std::unique_ptr<MenuServices> services);

    // The level change to "levels/<name>.bquarn" becomes the current game state.
    virtual void StartLevel(const char* /*name*/) {}
    // The profile's last level is resumed.
    virtual void ContinueGame() {}
    virtual void DeleteAllSaves() {}

    virtual int32_t GetMusicVolume() const { return 0; }
    virtual int32_t GetSoundVolume() const { return 0; }
    virtual void SetMusicVolume(int32_t /*percent*/) {}
    virtual void SetSoundVolume(int32_t /*percent*/) {}
    // The stored language setting and the settings file.
    virtual void SetLanguageSetting(int32_t /*language*/) {}
    virtual void SaveSettings() {}
    // Languages 6 to 9 select HUD layout variants.
    virtual void SetHudLayout(int32_t /*language*/) {}

    // The back key's one-shot request: true once per press, which it clears.
    virtual bool TakeBackRequest() { return false; }
    // Clears the ad banner flag and hides the host's banner when one is shown.
    virtual void HideAdBanner() {}
    virtual const char* GetGameVersion() const { return ""; }
    // The host reported one of the two compact devices at start-up.
    virtual bool IsCompactDevice() const { return false; }
    // The level's view, for menus drawn over the game.
    virtual void DrawScene() {}
    // Queues an event of that type with its values (zeros are left out) under the type's keys.
    virtual void SendTrackingEvent(int32_t /*type*/, int32_t /*first*/, int32_t /*second*/) {}

    // The pause hub and the screens it opens. The menu key's one-shot request; the input mode
    // (0 touch, 1 hardware keys); the ad banner (shown when it is not or a re-show is asked for,
    // which it consumes).
    virtual bool TakePauseBackRequest() { return false; }
    virtual int32_t GetInputMode() const { return 0; }
    virtual void ShowAdBanner() {}
    // The inventory's own placement of the banner: shown unless it is shown with a re-show asked
    // for, and asks for one, so that the screen below shows its own placement again.
    virtual void ShowInventoryAdBanner() {}
    virtual bool IsAdBannerShown() const { return false; }
    virtual void HandleHudTouches() {}
    virtual void DrawHud() {}
    virtual bool IsQuestRunning() const { return false; }
    // Stops the running quest through its linker; false without one.
    virtual bool StopRunningQuest() { return false; }
    virtual bool IsTutorialMode() const { return false; }
    virtual bool AreMenusEnabled() const { return true; }
    virtual void OpenEquipmentMenu() {}
    // Saves what a stop saves, then the host ends the application.
    virtual void SaveAndExit() {}
    virtual bool IsOnline() const { return false; }
    virtual void ShowToast(int32_t /*textId*/) {}
    virtual void OpenTwitterPage() {}
    virtual void OpenFacebookPage() {}
    // The host opens the online portal in that host language code.
    virtual void OpenPortal(int32_t /*hostLanguage*/) {}
    // The host's free-cash offer: whether one is ready, and showing it.
    virtual bool IsFreeCashReady() const { return false; }
    virtual void ShowFreeCashOffers() {}
    // The money format text of the store in the current language.
    virtual void RefreshCurrencyFormat() {}
    struct PlaySettings {
        float aimAssistStrength = 0;
        bool aimAssist = false;
        bool notifications = false;
        bool floatingStick = false;
    };
    virtual PlaySettings GetPlaySettings() const { return {}; }
    virtual void SetPlaySettings(const PlaySettings& /*settings*/) {}

    // The lock puzzle: the range of puzzle sets and the move limit of the chest that opened it,
    // the solved flag it sets, and the one-shot flag of an interruption while it was open.
    struct LockPuzzleSettings {
        int32_t setBoundA = 0;
        int32_t setBoundB = 0;
        int32_t moveLimit = 0;
    };
    virtual LockPuzzleSettings GetLockPuzzleSettings() const { return {}; }
    virtual void SetLockPuzzleSolved(bool /*solved*/) {}
    virtual bool TakeLockPuzzleInterruption() { return false; }

    // The debug settings' switches and cheats that the game above owns: the gameplay view's
    // frame counter, the reminders' short test delays, and one file of the save folder.
    virtual void FlipFrameCounter() {}
    virtual void SetReminderTest(bool /*on*/) {}
    virtual void DeleteSaveFile(const char* /*name*/) {}

    // The map and the travel menus. Whether the map's stop-quest button shows: something to
    // stop (a running quest, a current step or a linked quest), no tutorial mode, the scripts'
    // quest exit on, no cinematic and no countdown with more than a second left.
    virtual bool CanStopQuest() const { return false; }
    // The map's stop question answered yes: the running quest with a linker is tracked as
    // started and stopped, else the current step, else the linked quest is cleared.
    enum class QuestStop : int32_t { Nothing, QuestStopped, ObjectiveCleared };
    virtual QuestStop StopQuestFromMap() { return QuestStop::Nothing; }
    // The campsite the campsite menu was opened for gets that rest state; none, nothing.
    virtual void RestCampsiteInUse(int32_t /*state*/) {}
    // The player's 0-based level and the World's level index (0 without them).
    virtual int32_t GetPlayerLevel() const { return 0; }
    virtual int32_t GetWorldLevelIndex() const { return 0; }
    // The first trip trigger to the level of that name (case ignored) starts loading it.
    virtual void TravelToArea(const char* /*name*/) {}
    // The level-loading state of the path becomes the current game state.
    virtual void LoadLevelPath(const char* /*path*/) {}
    // The deferred progress save at the end of the step, with its flag.
    virtual void RequestProgressSave(bool /*flag*/) {}
};

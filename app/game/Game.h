#pragma once
// The one application object. Game::Init creates every game-wide singleton and enters the first
// state; each frame Game::Tick renders the current state and then runs the logic in steps of a
// nominal 40 ms. The Game owns the user settings and their save file, the tracking save, the
// host-event entries and the reminders. Other code reaches it through Game::GetInstance.
//
// Threads: Init, Shutdown, Tick, Step, Render and OnContextRestored run on the renderer thread.
// The host's UI thread calls Pause, Suspend, OnFocusGained and the key entries, which take the
// tick lock so that they never run inside a start-up, a tick or a shutdown, and the touch
// entries, which only queue.
#include "app/android/DeviceConfigTable.h"
#include "engine/core/Application.h"
#include "engine/core/ByteBuffer.h"
#include "engine/core/Event.h"
#include "engine/core/InstanceHolder.h"
#include "engine/core/ProfileBuffer.h"
#include "render/driver/Rect.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

class Player;
class Stream;

class Game : public Application, public InstanceHolder<Game> {
public:
    static constexpr int32_t NominalStepMs = 40;
    static constexpr int32_t MaxStepsPerFrame = 3;
    static constexpr int32_t SaveVersion = 106;
    static constexpr int32_t LanguageCount = 10;
    static constexpr const char* SettingsFile = "save_settings";
    static constexpr const char* TrackingFile = "save_tracking";
    static constexpr const char* LastLevelFile = "save_llvl";
    static constexpr const char* CommonFile = "save_common";
    static constexpr const char* QuestsFile = "save_quests";
    static constexpr const char* HiddenQuestsFile = "save_hiddenquests";
    static constexpr const char* FirstLevelPath = "levels/a04.bquarn";
    static constexpr const char* PlayTimeTimer = "playTimeSession";
    // The play time since the player's last level-up.
    static constexpr const char* LevelUpTimer = "PlayerLevelUp";
    static constexpr const char* GameVersion = "1.0.3";

    // Sets the instance, then reads the device configuration and applies the device quirks.
    Game();
    ~Game() override;

    void Init() override;
    void Shutdown() override;
    void Tick() override;
    void Pause() override;
    void OnContextRestored() override;
    void Suspend() override;
    void OnFocusGained() override;
    bool CanRotate() override;
    void SaveOnStop() override;
    void OnLowMemory(int level, int unused) override;
    void OnKeyDown(int key) override;
    void OnKeyUp(int key) override;
    void OnTouchMove(int pointer, int x, int y) override;
    void OnTouchDown(int pointer, int x, int y) override;
    void OnTouchUp(int pointer, int x, int y) override;
    void OnTouchCancel(int pointer, int x, int y) override;

    // One logic step and one frame's drawing.
    void Step();
    void Render();

    void SetTextLanguage(int32_t language);
    void SetMusicVolume(int32_t percent);
    void SetSoundVolume(int32_t percent);
    // The HUD variant of a language (languages 6 to 9 have their own, the others share one)
    // and the language's fonts.
    void SetHudLayout(int32_t language);
    int32_t GetHudLayout() const { return hudLayout; }
    void SetRemindersEnabled(bool enabled) { remindersEnabled = enabled; }
    void OnVersionUpdateAnswer(int32_t) {}
    void OpenTwitter();
    void OpenFacebook();

    // A game key index, or -1 for no key.
    int32_t MapKeyCode(int32_t hostCode) const;
    // Cancels the scheduled reminders and schedules them anew.
    void ScheduleReminders();
    // Nothing while reminders are off; '|' is removed from the message.
    void ScheduleReminder(const char* message, const char* button, int32_t delaySeconds,
                          int32_t id);
    // The free-item reminder: a localised text used as a format with the item's name. Only a
    // format whose conversions are one "%s" at most is used; any other gives the text as it is.
    static std::string FormatFreeItemReminder(const char* format, const char* itemName);
    // With a level in play: "13735" when the player is low on health outside a quest, and
    // "13736" for each item whose free period runs.
    void ScheduleLowHealthReminder(const Player* player);
    void ScheduleFreeItemReminders();
    void RegisterSessionListener();
    void TrackSessionStart(game::common::EventPtr event);

    // The settings file "save_settings" and the tracking file "save_tracking".
    void SaveSettings();
    void LoadSettings();
    bool IsSettingsSaveValid() const;
    void SaveTracking();
    void LoadTracking();
    // "save_llvl": the path of the World's level.
    void SaveLastLevel();
    // The level path to resume: the "last_level" text of "save_llvl", or "" when it is not
    // text. Without the file every save is deleted first; a missing, damaged or empty file
    // gives the first level.
    std::string LoadLastLevel();
    // The level name (no folder, no suffix) that "save_llvl" holds, or "" when it holds none;
    // unlike LoadLastLevel it changes no save.
    std::string ReadLastLevelName() const;
    // The per-level saves of the known levels and of the "level" property's level, the common
    // progress, the last level, the achievements, the settings and the price cache.
    void DeleteAllSaves();
    // Writes the common progress (the gameplay state's profile), then the tracking file and
    // the achievements.
    void SaveCommon();
    void SaveQuests();
    // "save_hiddenquests" and the level's own hidden-quest file.
    void SaveHiddenQuests();
    bool IsCommonSaveValid() const { return IsSaveValid(CommonFile); }
    // A file of another version is written anew from the current state.
    void LoadCommon();
    void LoadQuests();
    // "save_hiddenquests" and the level's own file; either of another version is written anew.
    void LoadHiddenQuests();
    // The achievements file, read before the common progress and the quests.
    void LoadAchievements();
    // The level's save, the common progress and the quests; needs a level in play.
    void SaveProgress(bool destroyQueued);
    // On entering a level: reads its save or writes a new one, the common progress of a
    // playable level (or writes it, sending 13720, on a first start), and "save_llvl".
    void LoadProgress();
    // The level's save back into the gameplay state, then the common progress and the quests.
    void ReloadProgress();
    // The save folder's file of that name, printing whether it was there.
    void DeleteSaveFile(const std::string& name);
    // "save_<level>" of the World's level.
    static std::string LevelSaveName(const std::string& levelName);

    // The profiler's samples: one more at the end; the dump (then the buffer is empty).
    void AddProfileSample(const ProfileSample& sample) { profile.AddSample(sample); }
    void WriteProfile(WritableStream& stream) { profile.Write(stream); }
    const ProfileBuffer& GetProfile() const { return profile; }

    void ReadDeviceConfig();
    void ApplyDeviceQuirks();
    const DeviceConfigTable& GetDeviceConfig() const { return deviceConfig; }

    // Whether the pause and interrupt paths paused all game sound.
    static bool IsSoundPaused() { return soundPaused.load(); }
    // Music, sounds and the audio output, once; the flag says whether it was done.
    static void PauseAllSound();
    static void ResumeAllSound();

    // The text of the language index, or null outside 0..9.
    static const char* LanguageCode(int32_t language);
    // The language index of the host's language code, or -1 when the code is outside 0..9.
    static int32_t LanguageFromHostCode(int32_t hostCode);

    int32_t GetStepMs() const { return stepMs; }
    int32_t GetTargetStepMs() const { return targetStepMs; }
    int64_t GetTimeBaseMs() const { return timeBaseMs; }
    int32_t GetFrameLogicMs() const { return frameLogicMs; }
    int64_t GetTotalLogicMs() const { return totalLogicMs; }
    int32_t GetFrameRate() const { return frameRate; }
    int32_t GetMemoryPurgeCounter() const { return memoryPurgeCounter.load(); }
    int64_t GetPauseSeconds() const { return pauseSeconds; }
    int32_t GetPauseMicroseconds() const { return pauseMicroseconds; }
    const Rect& GetDisplayRect() const { return displayRect; }
    bool IsLanguageKnown() const { return languageKnown; }

    // Settings and flags that other code reads and writes (renderer thread).
    bool commonStatePending = true;
    bool restoring = false;
    bool saveRequested = false;
    int32_t saveRequestFlag = 0;
    float timeScale = 1.0f;
    int32_t slowMotionMs = 0;
    int32_t timeScaleMs = 0;
    int32_t musicVolume = 100;
    int32_t soundVolume = 100;
    int32_t language = 0;
    bool aimOption = true;
    float aimOptionValue = 1.0f;
    float uiPositionScale = 1.0f;
    bool shortReminders = false;
    bool remindersEnabled = true;
    bool padOption = false;
    // Input flags the host sets: a hardware game pad is in use (the on-screen pad is not
    // drawn), and the touch pad's input mode (1: the touch pad acts as pointer keys). The glue's
    // values reach them at the first frame after they change (ApplyHostInputFlags).
    bool hardwarePadInUse = false;
    int32_t touchPadMode = 0;
    bool versionCheckDone = false;
    bool postMissionPromptRequested = false;

    // Key flags shared with the menus and the HUD; the UI thread writes them.
    static std::atomic<bool> modifierKeyHeld;
    static std::atomic<bool> backPressed;
    static std::atomic<bool> menuPressed;

private:
    static std::atomic<bool> soundPaused;

    // Copies the glue's device and touch-pad flags into the input flags when they changed.
    void ApplyHostInputFlags();
    int32_t seenHostPadFlags = 0;
    int32_t seenHostTouchPadMode = 0;

    void PurgeCaches();
    // Whether the file loads with entries and the current "save_version".
    bool IsSaveValid(const std::string& file) const;
    // What reading a versioned save found: none (missing or empty), another version (the file
    // is deleted), or the current one, whose data blob went through the reader.
    enum class SaveRead { Missing, OtherVersion, Read };
    SaveRead ReadVersionedSave(const std::string& file, const std::function<void(Stream&)>& read);
    // The current "save_version" and the data blob.
    void WriteVersionedSave(const std::string& file, const ByteBuffer& data) const;
    // The touch point in the touch manager's 480-unit space.
    void ScaleTouch(int& x, int& y) const;

    DeviceConfigTable deviceConfig;
    ProfileBuffer profile;
    std::mutex tickLock;
    bool largeScreen = false;
    bool languageKnown = false;
    int32_t hudLayout = 0;

    int64_t pauseSeconds = 0;
    int32_t pauseMicroseconds = 0;
    int32_t frameLogicMs = 0;
    int32_t targetStepMs = 0;
    int32_t stepMs = NominalStepMs;
    int64_t timeBaseMs = 0;
    int64_t previousFrameMs = 0;
    int64_t totalLogicMs = 0;
    int32_t frameRate = 0;
    Rect displayRect;
    std::atomic<int32_t> memoryPurgeCounter{0};
};

// A new game object.
Game* CreateGame();

// True when the device class is 7 or the viewport is wider than 480.
bool IsLargeScreen();
// True on the device classes 4 and 5.
bool IsMidScreen();
// The name with the screen class's suffix ("_i9000", "_atrix", "_flyer", "_note" or none).
std::string MakeDeviceSpecificName(const std::string& name);
// The x scale of the aim overlays' root on the device's screen-size class: 0.9, 0.84375, 0.8,
// 0.9375 or 1, by the same classes as the name suffixes.
float AimOverlayScale();
const char* GetGameVersion();
// Game::AddProfileSample on the game; nothing without one.
void AddProfileSample(const ProfileSample& sample);

#pragma once
// The menus on the real interface manager: the "interface" pack and the texts pack written at
// run time into a folder of the test's own (the current folder while the bed lives), the
// game's services recorded, and taps delivered through the touch manager.
#include "gui/InterfaceManager.h"
#include "gui/TouchManager.h"
#include "gui/menus/MenuServices.h"
#include "sound/SoundManager.h"
#include "tests/support/PlayedSounds.h"
#include "tests/support/TempDir.h"
#include "tools/lib/LayoutWriter.h"
#include "tools/lib/TextPackWriter.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class GuiButton;
class GuiElement;
class TextTable;

class RecordingServices : public MenuServices {
public:
    struct Tracked {
        int32_t type, first, second;
        bool operator==(const Tracked&) const = default;
    };
    void StartLevel(const char* name) override { levels.push_back(name); }
    void ContinueGame() override { ++continues; }
    void DeleteAllSaves() override { ++saveDeletions; }
    int32_t GetMusicVolume() const override { return musicVolume; }
    int32_t GetSoundVolume() const override { return soundVolume; }
    void SetMusicVolume(int32_t percent) override { musicVolume = percent, ++volumeChanges; }
    void SetSoundVolume(int32_t percent) override { soundVolume = percent, ++volumeChanges; }
    void SetLanguageSetting(int32_t language) override { storedLanguage = language; }
    void SaveSettings() override { ++settingsSaves; }
    void SetHudLayout(int32_t language) override { hudLayouts.push_back(language); }
    bool TakeBackRequest() override { return std::exchange(backRequest, false); }
    void HideAdBanner() override { adBanner = false; }
    int32_t GetPlayerLevel() const override { return playerLevel; }
    bool IsFreeCashReady() const override { return freeCashReady; }
    const char* GetGameVersion() const override { return version.c_str(); }
    bool IsCompactDevice() const override { return compactDevice; }
    void DrawScene() override { ++sceneDraws; }
    void SendTrackingEvent(int32_t type, int32_t first, int32_t second) override {
        tracked.push_back({type, first, second});
    }
    // The pause hub's services.
    bool TakePauseBackRequest() override { return std::exchange(pauseBackRequest, false); }
    int32_t GetInputMode() const override { return inputMode; }
    void ShowAdBanner() override { adBanner = true; }
    void ShowInventoryAdBanner() override { adBanner = true; }
    bool IsAdBannerShown() const override { return adBanner; }
    void HandleHudTouches() override { ++hudTouchRuns; }
    bool IsQuestRunning() const override { return questRunning; }
    bool StopRunningQuest() override { return questHasLinker && ++questStops; }
    bool IsTutorialMode() const override { return tutorialMode; }
    void SaveAndExit() override { ++exits; }
    bool IsOnline() const override { return online; }
    void ShowToast(int32_t textId) override { toasts.push_back(textId); }
    void OpenTwitterPage() override { ++twitterOpens; }
    void OpenFacebookPage() override { ++facebookOpens; }
    void OpenPortal(int32_t hostLanguage) override { portals.push_back(hostLanguage); }
    void ShowFreeCashOffers() override { ++freeCashShows; }
    PlaySettings GetPlaySettings() const override { return play; }
    void SetPlaySettings(const PlaySettings& settings) override { play = settings; }
    std::vector<int32_t> toasts, portals;
    PlaySettings play;
    int32_t inputMode = 0, hudTouchRuns = 0, questStops = 0, exits = 0;
    int32_t twitterOpens = 0, facebookOpens = 0;
    bool pauseBackRequest = false, questRunning = false, questHasLinker = false;
    bool tutorialMode = false, online = true;

    std::vector<std::string> levels;
    std::vector<int32_t> hudLayouts;
    std::vector<Tracked> tracked;
    std::string version = "1.0.3";
    int32_t continues = 0, saveDeletions = 0, settingsSaves = 0, volumeChanges = 0;
    int32_t sceneDraws = 0, freeCashShows = 0, playerLevel = 0;
    bool freeCashReady = false;
    int32_t musicVolume = 100, soundVolume = 100, storedLanguage = -1;
    bool backRequest = false, adBanner = false, compactDevice = false;
};

// Builds a menu's layout record by record: element n is record n.
class MenuLayout {
public:
    // A panel at (x, y) of w x h units; a group follows it so that buttons have a place.
    size_t Panel(int16_t x, int16_t y, int16_t w, int16_t h);
    size_t Group();
    // A list of one column of cells w x h units.
    size_t List(int16_t w, int16_t h);
    size_t Button(int16_t textId);
    size_t Sprite(int16_t frame);
    size_t Slider();
    // Records that make no element, up to element number n (exclusive).
    void SkipTo(size_t n);
    LayoutWriter writer;
};

class MenuTestBed {
public:
    static constexpr int32_t StepMs = 40;
    static constexpr float ButtonWidth = 100, ButtonHeight = 20;

    MenuTestBed();
    ~MenuTestBed();

    // Writes the packs, loads the texts in language and the menus with their pages. A layout
    // given as raw bytes replaces the writer's.
    void Start(int32_t language = 0);
    // Touches reach the slots, then the manager's step.
    void Step();
    // A finger goes down on each button, to be lifted in a later step.
    void Press(const std::vector<GuiElement*>& elements);
    void Lift(const std::vector<GuiElement*>& elements);
    // Taps the elements (buttons, each with its own finger) so that all click in one step:
    // fingers down in one step, up and clicking in the next.
    void Tap(const std::vector<GuiElement*>& elements);
    void Tap(GuiElement* element) { Tap(std::vector<GuiElement*>{element}); }
    // A release of a finger at a point, in the next step.
    void Release(float x, float y);

    template <class T>
    T& Get() {
        return *menus->Find<T>();
    }
    GuiElement* Element(int32_t menuId, int32_t number) const;
    // The played interface sounds since the last call.
    std::vector<std::string> TakeSounds();

    std::map<int32_t, MenuLayout> layouts;
    std::map<int32_t, std::vector<uint8_t>> rawLayouts;
    TextPackWriter texts;
    TempDir dir;
    TouchManager touches;
    SoundManager sounds;
    PlayedSounds played{sounds};
    std::unique_ptr<TextTable> textTable;
    std::unique_ptr<InterfaceManager> menus;
    RecordingServices* services = nullptr;

private:
    void SizeButtons();
    std::map<GuiElement*, int32_t> fingers;
    std::string previousFolder;
    int32_t nextPointer = 1;
};

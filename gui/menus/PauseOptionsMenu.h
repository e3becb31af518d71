#pragma once
// The options opened from the pause hub: the text language (ten flags), music, effects and aim
// assist with a switch and a slider each, push notifications, the fixed or floating stick, the
// game's follow pages and the equipment screen. Changes take effect at once; leaving saves the
// settings. A switch is a slider that snaps to 0 or 100 and couples its slider.
#include "gui/Menu.h"

#include <array>

class GuiSlider;

class PauseOptionsMenu : public Menu {
public:
    static constexpr int32_t Id = 8;
    static constexpr int32_t LevelIndex = 6;
    enum : int32_t { FloatingStickText = 32, FixedStickText = 33, EquipmentText = 130 };
    enum : int32_t { StayText = 654 };
    // Language L's button and flag and the flag's frame (the current one shows it + 10).
    static constexpr std::array<int32_t, 10> LanguageButtons = {67, 95, 63, 75, 87,
                                                                71, 83, 79, 91, 99};
    static constexpr std::array<int32_t, 10> FlagFrames = {124, 131, 123, 126, 129,
                                                           125, 128, 127, 130, 132};
    static constexpr int32_t ChosenFlagOffset = 10;
    // Switches, their tracks and sliders.
    static constexpr int32_t MusicSwitch = 9, MusicTrack = 10, MusicSlider = 17;
    static constexpr int32_t SoundSwitch = 21, SoundTrack = 22, SoundSlider = 29;
    static constexpr int32_t AimSwitch = 33, AimTrack = 34, AimSlider = 41;
    static constexpr int32_t NotificationSwitch = 45, NotificationTrack = 46;
    static constexpr int32_t StickSwitch = 53, StickTrack = 54;
    static constexpr int32_t NoSlider = -1;
    static constexpr int32_t FacebookElement = 106, TwitterElement = 109;
    static constexpr int32_t TutorialHiddenElement = 101;
    static constexpr int32_t OfflineToastText = 765;
    enum : int32_t {
        EquipmentTracking = 4266,
        FacebookTracking = 13721,
        NotificationsOn = 16419,
        NotificationsOff = 16420,
    };
    static constexpr float On = 100.0f, Off = 0.0f, Half = 50.0f;

    PauseOptionsMenu() : Menu(Id, LevelIndex) {}
    // 1, or 0 in a step in which the stay button was clicked.
    int32_t Update(int32_t dtMs) override;
    void Draw(int32_t x, int32_t y) override;
    void SetState(int32_t state) override;

    // Every widget from the current settings and language.
    void SyncWidgets();
    // Snaps the switch and couples its slider (NoSlider: none).
    void SyncSwitch(int32_t switchElement, int32_t sliderElement);

private:
    GuiSlider* Slider(int32_t element) const;
    void Leave();
    void SwitchLanguage(int32_t language);
    void DrawClipped(int32_t knob, int32_t track);
};

#pragma once
// The options: music and sound volume sliders, the language menu, deleting the saved progress.
// The sliders are only read: a change of a whole percent sets the game's volume.
#include "gui/Menu.h"

class OptionsMenu : public Menu {
public:
    static constexpr int32_t Id = 1;
    static constexpr int32_t LevelIndex = 1;
    static constexpr int32_t MusicSliderElement = 15;
    static constexpr int32_t SoundSliderElement = 19;
    enum : int32_t { LanguageText = 31, DeleteSavesText = 111 };
    // Slider values from this size on are refused (and NaN).
    static constexpr float MaxPercent = 1.0e6f;

    OptionsMenu() : Menu(Id, LevelIndex) {}
    int32_t Update(int32_t dtMs) override;

private:
    // The slider's value truncated to a whole percent, or the current volume without a slider.
    int32_t SliderPercent(int32_t element, int32_t current) const;
};

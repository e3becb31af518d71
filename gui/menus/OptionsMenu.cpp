/*
 * Runs one step of the options screen. The base menu updates first, then its events are mapped by
 * text id to leaving, opening the language menu or deleting the saves. After that SliderPercent
 * turns each slider into a whole percent, which is passed on only when it differs from the stored
 * volume.
 */
#include "gui/menus/OptionsMenu.h"

#include "gui/GuiSlider.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/LanguageMenu.h"
#include "gui/menus/MenuServices.h"

#include <cmath>

int32_t OptionsMenu::Update(int32_t dtMs) {
    MenuServices& game = MenuServices::Get();
    game.HideAdBanner();
    Menu::Update(dtMs);
    InterfaceManager* menus = InterfaceManager::GetInstance();
    if (game.TakeBackRequest() && menus) menus->RequestPop();
    for (int32_t i = 0; i < GetEventCount(); ++i) {
        const int32_t textId = TextIdOf(GetEvent(i));
        PlaySound(SelectSound);
        if (textId == BackButtonText && menus) menus->RequestPop();
        if (textId == LanguageText && menus) menus->RequestPush(LanguageMenu::Id);
        if (textId == DeleteSavesText) game.DeleteAllSaves();
    }
    const int32_t music = SliderPercent(MusicSliderElement, game.GetMusicVolume());
    if (music != game.GetMusicVolume()) game.SetMusicVolume(music);
    const int32_t sound = SliderPercent(SoundSliderElement, game.GetSoundVolume());
    if (sound != game.GetSoundVolume()) game.SetSoundVolume(sound);
    return Finished;
}

int32_t OptionsMenu::SliderPercent(int32_t element, int32_t current) const {
    const GuiElement* found = GetElement(element);
    // Sliders report the sprite type; a layout may put another element there.
    const auto* slider = dynamic_cast<const GuiSlider*>(found);
    // A value no int holds leaves the volume as it is.
    if (!slider || !(std::fabs(slider->value) < MaxPercent)) return current;
    // The fraction is dropped, so 59.9 gives 59. The size test has to come first, because
    // converting a float that does not fit the integer type is undefined.
    return static_cast<int32_t>(slider->value);
}

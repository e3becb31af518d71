#pragma once
// The choice among the ten languages: a flag switches the game's texts at once; the confirm
// button stores the chosen language in the settings, saves them and continues the game. The
// choice is the menu's own from construction on (language 0), not the current language.
#include "gui/Menu.h"

#include <array>

class LanguageMenu : public Menu {
public:
    static constexpr int32_t Id = 2;
    static constexpr int32_t LevelIndex = 2;
    static constexpr int32_t LanguageCount = 10;
    static constexpr int32_t ConfirmText = 681;
    // Each language's button; its flag is the next element.
    static constexpr std::array<int32_t, LanguageCount> ButtonElements{11, 39, 7,  19, 31,
                                                                       15, 27, 23, 35, 43};
    static constexpr int32_t FirstFlagFrame = 123;
    static constexpr int32_t ChosenFlagFrameOffset = 10;

    LanguageMenu() : Menu(Id, LevelIndex) {}
    int32_t Update(int32_t dtMs) override;

    int32_t GetChosenLanguage() const { return chosen; }
    // A flag's frame: 123 plus its position in the layout order (the order of its button's
    // element number), 10 more for the chosen language.
    static int32_t FlagFrame(int32_t language, bool isChosen);
    // Loads the texts of a language and shows them everywhere: the HUD layout of its script,
    // every menu's texts, the notifications and the popup.
    static void ReloadTexts(int32_t language);

private:
    // The language of the clicked element when it is a language button, or -1.
    int32_t LanguageOfClick(const GuiElement* clicked) const;
    void SwitchTo(int32_t language);
    void ShowFlags();

    int32_t chosen = 0;
};

#pragma once
// The first state when no language is known: it shows the language menu, which switches to the
// continue state once a language is chosen. It never leaves by itself.
#include "app/game/GameState.h"

class GS_SelectLanguage : public GameState {
public:
    static constexpr int LanguageMenu = 2;

    // Asks the interface manager for the language menu.
    GS_SelectLanguage();
    void Enter() override {}
    void Leave() override {}
    void Update() override;
    void Render() override;
};

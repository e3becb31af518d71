#pragma once
// The game's side of the tutorial prompts: the player controller's HUD and icon, the player,
// the gameplay state's shown-once bits and fade. Game::Init installs it. The inventory and map
// menus' tutorial entry points are not wired yet (their menus do not offer them).
#include "gui/menus/TutorialServices.h"

class GameTutorialServices : public TutorialServices {
public:
    int32_t GetHudWord(int32_t record, int32_t word) const override;
    InteractionIcon GetInteractionIcon() const override;
    bool IsGameplayBusy() const override;
    bool IsPlayerRiding() const override;
    void TakeCover() override;
    void ClearShownOnce(int32_t slot) override;
    void DrawHudPart(HudPart part) override;
    void AddExperience(int32_t amount) override;
    void CallHorse() override;
};

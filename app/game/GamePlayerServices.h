#pragma once
// The game's side of the player's level-up: the gameplay state's level-up screen, the common
// save, the "PlayerLevelUp" timer and the tracking queue. Game::Init installs it.
#include "game/characters/PlayerServices.h"

class GamePlayerServices : public PlayerServices {
public:
    void AnnounceLevelUp() override;
    void SaveCommon() override;
    int32_t RestartLevelUpTimer() override;
    void SendTrackingEvent(int32_t type, int32_t first, int32_t second, int32_t third) override;
};

#pragma once
// The game's side of the quests' services: the Game's saves, level changes through the
// game-state stack, the timer registry and the tracking queue. Game::Init installs it.
#include "game/quests/QuestServices.h"

class GameQuestServices : public QuestServices {
public:
    void SaveProgress() override;
    void SaveCommon() override;
    void ChangeLevel(const std::string& name) override;
    std::string GetLastLevelName() override;
    bool GetTimerSeconds(const std::string& name, float& seconds) override;
    void SendTrackingEvent(int32_t type, const std::vector<int32_t>& values) override;
    void NotifyTrophy(int32_t trophy) override;
};

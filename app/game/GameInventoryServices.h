#pragma once
// The game's side of the inventory's services: the Game's common save, the gameplay state's
// tutorials and the item tracking event. Game::Init installs it.
#include "game/quests/InventoryServices.h"

class GameInventoryServices : public InventoryServices {
public:
    void SaveCommon() override;
    bool IsTutorialMode() override;
    bool IsTutorialShown(int32_t n) override;
    void ShowTutorialOnce(int32_t n) override;
    void TrackItemEvent(const ItemDef& item, int32_t code) override;
};

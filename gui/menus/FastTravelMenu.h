#pragma once
// The travel choice inside a lost room: one button per visited lost-room door, in registry
// order. A door of this level closes behind the player (the door he came through resets); a
// door of another level loads that level. Backing out closes the current door.
#include "gui/Menu.h"

class FastTravelMenu : public Menu {
public:
    static constexpr int32_t Id = 11;
    static constexpr int32_t LevelIndex = 13;
    static constexpr int32_t DoorPanel = 5, DoorContainer = 6;
    static constexpr int32_t DoorButtonFace = 21;

    FastTravelMenu() : Menu(Id, LevelIndex) {}

    void SetState(int32_t state) override;
    int32_t Update(int32_t dtMs) override;

private:
    void RebuildList();
    // Pop, the current door closes, close all.
    void Leave();
    // True when the text id named a registry entry.
    bool TravelTo(int32_t doorId);
};

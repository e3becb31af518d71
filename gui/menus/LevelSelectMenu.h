#pragma once
// The list of levels to start: buttons 49 to 57 start the levels named by texts 60 to 68; a
// release in the top left corner closes the list.
#include "gui/Menu.h"
#include "gui/TouchKeyZone.h"

class LevelSelectMenu : public Menu {
public:
    static constexpr int32_t Id = 6;
    static constexpr int32_t LevelIndex = 7;
    static constexpr int32_t FirstLevelButtonText = 49;
    static constexpr int32_t LastLevelButtonText = 57;
    // A level button's text id plus this is the text naming its level.
    static constexpr int32_t LevelNameTextOffset = 11;
    // In touch coordinates, bounds included.
    static constexpr TouchRect BackCorner{0, 0, 80, 40};

    LevelSelectMenu() : Menu(Id, LevelIndex) {}
    int32_t Update(int32_t dtMs) override;
};

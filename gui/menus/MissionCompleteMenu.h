#pragma once
// The screen that closes a finished quest and its prompts.
#include "gui/menus/Menu.h"

class MissionCompleteMenu : public Menu {
public:
    static constexpr int32_t Id = 14;
    static constexpr int32_t LevelIndex = 36;
    MissionCompleteMenu() : Menu(Id, LevelIndex) {}

    void Prepare() { ++prepared; }
    // The stopped quest's flag the screen shows its texts by.
    void SetStopFlag(int32_t flag) { stopFlag = flag; }
    int32_t prepared = 0;
    int32_t stopFlag = 0;
};

#pragma once
// The tutorial panel over play; further entries wait in its queue.
#include "gui/menus/Menu.h"

class TutorialMenu : public Menu {
public:
    static constexpr int32_t Id = 16;
    static constexpr int32_t LevelIndex = 17;
    TutorialMenu() : Menu(Id, LevelIndex) {}

    // Whether another tutorial entry waits behind the one shown.
    bool HasQueuedEntry() const { return queued > 0; }
    int32_t queued = 0;
};

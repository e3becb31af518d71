#pragma once
// The tutorial panel over play; further entries wait in its queue.
#include "gui/menus/Menu.h"

class TutorialMenu : public Menu {
public:
    static constexpr int32_t Id = 16;
    TutorialMenu() : Menu(Id) {}

    // Whether another tutorial entry waits behind the one shown.
    bool HasQueuedEntry() const { return queued > 0; }
    int32_t queued = 0;
};

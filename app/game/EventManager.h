#pragma once
// The game-wide event dispatcher, created by the game at start-up and destroyed at shutdown.
#include "app/game/EventDispatcher.h"

class EventManager : public EventDispatcher {
public:
    EventManager();
    ~EventManager() override;

    // The live instance, or null.
    static EventManager* GetInstance() { return instance; }

private:
    static EventManager* instance;
};

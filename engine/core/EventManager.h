#pragma once
// The game-wide event dispatcher, created by the game at start-up and destroyed at shutdown;
// reached through GetInstance while it lives.
#include "engine/core/EventDispatcher.h"
#include "engine/core/InstanceHolder.h"

class EventManager : public EventDispatcher, public InstanceHolder<EventManager> {};

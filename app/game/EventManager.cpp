/*
 * Makes the latest EventManager the current one; destroying an older one leaves it.
 */
#include "app/game/EventManager.h"

EventManager* EventManager::instance = nullptr;

EventManager::EventManager() {
    instance = this;
}

EventManager::~EventManager() {
    if (instance == this) instance = nullptr;
}

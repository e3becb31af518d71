#include "gui/GuiLevelManager.h"

GuiLevelManager* GuiLevelManager::instance = nullptr;

GuiLevelManager::GuiLevelManager() {
    instance = this;
}

GuiLevelManager::~GuiLevelManager() {
    if (instance == this) instance = nullptr;
}

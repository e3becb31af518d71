#include "game/quests/AchievementManager.h"

AchievementManager* AchievementManager::instance = nullptr;

AchievementManager::AchievementManager() {
    instance = this;
}

AchievementManager::~AchievementManager() {
    if (instance == this) instance = nullptr;
}

void AchievementManager::DestroyInstance() {
    delete instance;
}

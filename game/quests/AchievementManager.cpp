#include "game/quests/AchievementManager.h"

void AchievementManager::DestroyInstance() {
    delete GetInstance();
}

#include "game/quests/Quest.h"

#include "game/quests/QuestStep.h"
#include "world/LevelFolder.h"
#include "world/LevelScene.h"

#include <unordered_set>

namespace {

bool IsQuest(const Entity* object) {
    return Quest::typeIndex != 0 && object->GetTypeIndex() == Quest::typeIndex;
}

bool IsQuestStep(const Entity* object) {
    return QuestStep::typeIndex != 0 && object->GetTypeIndex() == QuestStep::typeIndex;
}

void CollectInFolder(const LevelFolder& folder) {
    for (Entity* object : folder.entities)
        if (IsQuest(object)) static_cast<Quest*>(object)->CollectSteps(folder);
    for (const LevelFolder* child : folder.folders) CollectInFolder(*child);
}

} // namespace

void Quest::CollectAllSteps(LevelScene& scene) {
    std::unordered_set<const LevelFolder*> subfolders;
    for (LevelFolder* folder : scene.folders)
        subfolders.insert(folder->folders.begin(), folder->folders.end());
    for (LevelFolder* folder : scene.folders)
        if (!subfolders.count(folder)) CollectInFolder(*folder);
}

void Quest::CollectSteps(const LevelFolder& folder) {
    for (const Entity* object : folder.entities)
        if (object != this && IsQuest(object)) return;
    for (Entity* object : folder.entities) {
        if (!IsQuestStep(object)) continue;
        auto* step = static_cast<QuestStep*>(object);
        if (step->quest != nullptr) continue;
        step->quest = this;
        steps.push_back(step);
    }
    for (const LevelFolder* child : folder.folders) CollectSteps(*child);
}

#include "game/quests/Quest.h"

#include "engine/core/DataReader.h"
#include "engine/core/StreamStrings.h"
#include "engine/core/WritableStream.h"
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

Quest* FindQuest(const PooledString& name) {
    for (Quest* quest : Quest::quests.Items())
        if (quest->GetName() && *quest->GetName() == name) return quest;
    return nullptr;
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

void Quest::SaveEnabledStates(WritableStream& stream) {
    const uint32_t count = uint32_t(quests.size());
    stream.Write(&count, sizeof count);
    for (const Quest* quest : quests.Items()) {
        WritePooledString(stream, quest->GetName() ? *quest->GetName() : PooledString::Empty);
        const uint8_t flags =
            (quest->enabled ? EnabledBit : uint8_t(0)) | (quest->visible ? VisibleBit : uint8_t(0));
        stream.Write(&flags, sizeof flags);
    }
}

bool Quest::LoadEnabledStates(Stream& stream) {
    DataReader in(stream, "the quests' enabled states");
    uint32_t count = 0;
    if (!in.U32(count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        PooledString name;
        uint8_t flags = 0;
        if (!in.Text(name) || !in.U8(flags)) return false;
        if (Quest* quest = FindQuest(name)) {
            quest->enabled = (flags & EnabledBit) != 0;
            quest->visible = (flags & VisibleBit) != 0;
        }
    }
    return true;
}

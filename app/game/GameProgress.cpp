// The Game's progress files: the level's save, the common progress and the quests, written on
// entering a level and by the deferred save of the logic step.
#include "app/game/Game.h"

#include "app/game/GS_GamePlay.h"
#include "engine/core/DataReader.h"
#include "engine/core/EventManager.h"
#include "engine/core/GameEvent.h"
#include "engine/core/KeyValueTable.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryStream.h"
#include "game/objects/LevelDef.h"
#include "game/objects/LostRoomRegistry.h"
#include "game/objects/Trigger.h"
#include "game/quests/AchievementManager.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"
#include "online/tracking/TrackingEvent.h"
#include "world/World.h"

namespace {

constexpr int32_t FirstStartEvent = 13720;
constexpr int32_t ProgressLoadedEvent = 1;
constexpr int32_t FadeIn = 1;
constexpr int32_t FadeInMs = 1500;
constexpr float FullStrength = 1.0f;

// The World and gameplay of a level with an index: only such levels have progress files.
bool LevelHasSaves() {
    const World* world = World::GetInstance();
    return world && GS_GamePlay::GetInstance() && world->GetLevelIndex() >= 0;
}

bool LevelIsPlayable() {
    const LevelDef* def = LevelDef::GetCurrent();
    return def && def->IsPlayable();
}

std::string LevelHiddenQuestsFile(const World& world) {
    return std::string(Game::HiddenQuestsFile) + "_" + world.GetLevelName();
}

const World* LevelWithIndex() {
    const World* world = World::GetInstance();
    return world && world->GetLevelIndex() >= 0 ? world : nullptr;
}

} // namespace

void Game::SaveCommon() {
    // Without a gameplay state there is no profile, and the file on disk is left as it is.
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance()) {
        MemoryStream profile;
        restoring = true;
        gameplay->SaveProfile(profile);
        restoring = false;
        commonStatePending = false;
        WriteVersionedSave(CommonFile, profile.GetBuffer());
    }
    SaveTracking();
    if (AchievementManager* achievements = AchievementManager::GetInstance())
        achievements->Save(GetSaveFolder());
}

void Game::SaveQuests() {
    // A level whose linkers are not those of the saved block (another level's quests) leaves it
    // as it is, and with it the gameplay flags that follow it.
    if (QuestLinker::otherLevelsQuests) {
        LogPrintf("Game: the saved quests are another level's; they are kept");
        SaveHiddenQuests();
        SaveTracking();
        return;
    }
    MemoryStream quests;
    restoring = true;
    QuestLinker::SaveAll(quests);
    restoring = false;
    if (const GS_GamePlay* gameplay = GS_GamePlay::GetInstance()) {
        gameplay->SaveControlFlags(quests);
        quests.Write(&gameplay->missionsCompleted, sizeof gameplay->missionsCompleted);
    }
    WriteVersionedSave(QuestsFile, quests.GetBuffer());
    SaveHiddenQuests();
    SaveTracking();
}

void Game::SaveHiddenQuests() {
    MemoryStream active;
    restoring = true;
    QuestLinker::SaveHidden(active);
    restoring = false;
    if (QuestLinker::otherLevelsHiddenQuests)
        LogPrintf("Game: the saved hidden quests are another level's; they are kept");
    else
        WriteVersionedSave(HiddenQuestsFile, active.GetBuffer());
    if (const World* world = LevelWithIndex()) {
        MemoryStream enabled;
        Quest::SaveEnabledStates(enabled);
        WriteVersionedSave(LevelHiddenQuestsFile(*world), enabled.GetBuffer());
    }
}

void Game::LoadAchievements() {
    if (AchievementManager* achievements = AchievementManager::GetInstance())
        achievements->Load(GetSaveFolder());
}

void Game::LoadCommon() {
    LoadAchievements();
    GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    const SaveRead found = ReadVersionedSave(CommonFile, [this, gameplay](Stream& stream) {
        restoring = true;
        if (gameplay) gameplay->LoadProfile(stream);
        commonStatePending = false;
        restoring = false;
    });
    // A missing file is created, like one of another version.
    if (found != SaveRead::Read) SaveCommon();
}

void Game::LoadQuests() {
    LoadAchievements();
    GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    const SaveRead found = ReadVersionedSave(QuestsFile, [this, gameplay](Stream& stream) {
        restoring = true;
        const bool linkersRead = QuestLinker::LoadAll(stream);
        restoring = false;
        if (!linkersRead || !gameplay || !gameplay->LoadControlFlags(stream)) return;
        DataReader in(stream, "the quests' save");
        in.I32(gameplay->missionsCompleted);
    });
    if (found != SaveRead::Read) {
        SaveQuests();
        return;
    }
    LoadHiddenQuests();
}

void Game::LoadHiddenQuests() {
    const SaveRead active = ReadVersionedSave(HiddenQuestsFile, [this](Stream& stream) {
        restoring = true;
        QuestLinker::LoadHidden(stream);
        restoring = false;
    });
    SaveRead enabled = SaveRead::Read;
    if (const World* world = LevelWithIndex())
        enabled = ReadVersionedSave(LevelHiddenQuestsFile(*world),
                                    [](Stream& stream) { Quest::LoadEnabledStates(stream); });
    if (active != SaveRead::Read || enabled != SaveRead::Read) SaveHiddenQuests();
}

void Game::SaveProgress(bool destroyQueued) {
    if (!LevelHasSaves()) return;
    KeyValueTable table(LevelSaveName(World::GetInstance()->GetLevelName()));
    GS_GamePlay::GetInstance()->SaveLevelState(table, destroyQueued);
    table.Save(GetSaveFolder());
    SaveCommon();
    SaveQuests();
}

void Game::LoadProgress() {
    if (!LevelHasSaves()) return;
    GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    World& world = *World::GetInstance();
    KeyValueTable table(LevelSaveName(world.GetLevelName()));
    // A quest level always starts afresh, and a new level gets its save at once.
    const bool questLevel = QuestLinker::questLevelState == QuestLinker::QuestLevelPlaying;
    if (questLevel || table.Load(GetSaveFolder()) != 1 || table.GetEntryCount() == 0) {
        gameplay->SaveLevelState(table, true);
        table.Save(GetSaveFolder());
    } else {
        gameplay->LoadLevelState(table);
    }
    if (LevelIsPlayable()) {
        if (IsCommonSaveValid()) {
            LoadCommon();
            LoadQuests();
        } else {
            SaveCommon();
            SaveQuests();
            SendSimpleTrackingEvent(FirstStartEvent, 0);
        }
    }
    if (EventManager* events = EventManager::GetInstance())
        events->Dispatch(std::make_shared<game::common::GameEvent<ProgressLoadedEvent>>());
    switch (QuestLinker::ReturnFromQuestLevel()) {
    case QuestLinker::AfterReturn::SaveLastLevel:
        SaveLastLevel();
        break;
    case QuestLinker::AfterReturn::SaveProgress:
        saveRequested = true;
        saveRequestFlag = 1;
        break;
    case QuestLinker::AfterReturn::Nothing:
        break;
    }
    // The arrival's "OnStart" asks for the progress save itself; a fast travel's arrival at
    // its door asks for it here, so that the level continues there.
    Trigger::FireArrival();
    if (LostRoomRegistry* rooms = LostRoomRegistry::GetInstance();
        rooms && rooms->ArriveAtPendingDoor()) {
        saveRequested = true;
        saveRequestFlag = 1;
    }
    gameplay->StartFade(FadeIn, FadeInMs, FullStrength);
}

void Game::ReloadProgress() {
    if (!LevelHasSaves()) return;
    KeyValueTable table(LevelSaveName(World::GetInstance()->GetLevelName()));
    if (table.Load(GetSaveFolder()) == 1) GS_GamePlay::GetInstance()->LoadLevelState(table);
    LoadCommon();
    LoadQuests();
}

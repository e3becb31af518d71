// The Game's progress files: the level's save, the common progress and the quests, written on
// entering a level and by the deferred save of the logic step.
#include "app/game/Game.h"

#include "app/game/EventManager.h"
#include "app/game/GS_GamePlay.h"
#include "app/game/GameEvent.h"
#include "app/game/TrackingEvent.h"
#include "engine/core/KeyValueTable.h"
#include "game/objects/LevelDef.h"
#include "game/quests/AchievementManager.h"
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
    const LevelDef* def = LevelDef::GetInstance();
    return def && def->IsPlayable();
}

} // namespace

void Game::SaveCommon() {
    // Without a gameplay state there is no profile, and the file on disk is left as it is. The
    // profile record (the player entity and flags) comes with the player's save code.
    if (GS_GamePlay::GetInstance()) {
        restoring = true;
        const ByteBuffer profile;
        restoring = false;
        commonStatePending = false;
        WriteVersionedSave(CommonFile, profile);
    }
    SaveTracking();
    if (const AchievementManager* achievements = AchievementManager::GetInstance())
        achievements->Save(GetSaveFolder());
}

void Game::SaveQuests() {
    const ByteBuffer quests;
    WriteVersionedSave(QuestsFile, quests);
    SaveHiddenQuests();
    SaveTracking();
}

void Game::SaveHiddenQuests() {
    const ByteBuffer active;
    WriteVersionedSave(HiddenQuestsFile, active);
    if (const World* world = World::GetInstance(); world && world->GetLevelIndex() >= 0)
        WriteVersionedSave(std::string(HiddenQuestsFile) + "_" + world->GetLevelName(), active);
}

void Game::LoadAchievements() {
    if (AchievementManager* achievements = AchievementManager::GetInstance())
        achievements->Load(GetSaveFolder());
}

void Game::LoadCommon() {
    LoadAchievements();
    if (!IsCommonSaveValid()) {
        KeyValueTable(CommonFile).DeleteFile(GetSaveFolder());
        SaveCommon();
        return;
    }
    commonStatePending = false;
}

void Game::LoadQuests() {
    LoadAchievements();
    if (!IsSaveValid(QuestsFile)) {
        KeyValueTable(QuestsFile).DeleteFile(GetSaveFolder());
        SaveQuests();
        return;
    }
    if (!IsSaveValid(HiddenQuestsFile)) SaveHiddenQuests();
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
    KeyValueTable table(LevelSaveName(World::GetInstance()->GetLevelName()));
    if (table.Load(GetSaveFolder()) != 1 || table.GetEntryCount() == 0) {
        // A new level gets its save at once.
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
    SaveLastLevel();
    gameplay->StartFade(FadeIn, FadeInMs, FullStrength);
}

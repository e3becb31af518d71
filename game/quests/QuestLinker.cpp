/*
 * Loads a quest's texts, rewards and quest-level settings, mirrors its progress, and handles the
 * trip into a separate quest level and back. The trip is kept in static members, which outlast the
 * linker objects: LoadQuestLevel stores the level and linker names, SetState turns playing into
 * won, and ReturnToPreviousLevel settles won or failed. In the next loaded level FinishInit must
 * match the linker by name before ReturnFromQuestLevel can pass the result to its quest. Tracking
 * events are paired through the tracked flag, which TrackStart sets and the stopped, rewarded and
 * ended events clear.
 */
#include "game/quests/QuestLinker.h"

#include "engine/core/FilePath.h"
#include "engine/core/Log.h"
#include "engine/core/TextTable.h"
#include "engine/core/Utility.h"
#include "game/characters/Player.h"
#include "game/objects/Interactible.h"
#include "game/quests/Inventory.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestServices.h"
#include "world/EntityProperty.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace {

// A text id property: the index of its name, -1 for an empty, missing or unknown name.
int32_t ReadTextId(const Entity& entity, const char* key) {
    PooledString name;
    entity.GetStringProperty(PooledString(key), name);
    const TextTable* texts = TextTable::GetInstance();
    return texts ? texts->GetIndexByName(name) : -1;
}

int32_t WallClockSeconds() {
    int32_t seconds = 0, microseconds = 0;
    GetTimeOfDay(&seconds, &microseconds);
    return seconds;
}

// Null without a world, or when the world's player is of another class; callers must check.
Player* FindPlayer() {
    const World* world = World::GetInstance();
    return world ? dynamic_cast<Player*>(world->GetPlayer()) : nullptr;
}

} // namespace

QuestLinker::~QuestLinker() {
    // The static pointer would otherwise outlive this object and be followed by
    // ReturnFromQuestLevel.
    if (questLevelLinker == this) questLevelLinker = nullptr;
    linkers.Remove(this);
}

void QuestLinker::LoadProperties() {
    WorldObject::LoadProperties();
    nameTextID = ReadTextId(*this, "nameTextID");
    descriptionTextID = ReadTextId(*this, "descriptionTextID");
    smallDescriptionTextID = ReadTextId(*this, "smallDescriptionTextID");
    customFailMessageTextID = ReadTextId(*this, "customFailMessageTextID");
    customWinMessageTextID = ReadTextId(*this, "customWinMessageTextID");
    GetStringProperty(PooledString("winSoundLabel"), winSoundLabel);
    GetStringProperty(PooledString("failSoundLabel"), failSoundLabel);
    GetIntProperty(PooledString("type"), type);
    GetStringProperty(PooledString("levelToLoad"), levelToLoad);

    static const PooledString energy("energy"), cooldown("cooldown"), experience("experience"),
        reward("reward");
    iterations.clear();
    if (EntityProperty* list = FindProperty("questIteration")) {
        // A value that is no embedded object (an empty list holds one) gives no iteration.
        for (uint32_t i = 0; i < list->GetCount(); ++i) {
            const Entity* entry = list->GetObject(i);
            if (!entry) continue;
            Iteration& iteration = iterations.emplace_back();
            entry->GetIntProperty(energy, iteration.energy);
            entry->GetIntProperty(cooldown, iteration.cooldown);
            entry->GetIntProperty(experience, iteration.experience);
            entry->GetIntProperty(reward, iteration.reward);
            // Repetitions are never held back: the template's cooldown is read and dropped.
            iteration.cooldown = 0;
        }
        // The numbers were copied into iterations above, so nothing kept here points into the
        // freed list.
        list->Free();
    }
    // One end per iteration, so that StartCooldown can use the same index in both vectors.
    cooldownEnds.assign(iterations.size(), 0);

    bool closeButton = false;
    if (GetBoolProperty(PooledString("enableCloseButton"), closeButton))
        enableCloseButton = closeButton;
    GetIntProperty(PooledString("trackingId"), trackingId);
    facebookTitle = ReadTextId(*this, "facebookTitle");
    facebookDesc = ReadTextId(*this, "facebookDesc");
    emailTitle = ReadTextId(*this, "emailTitle");
    emailText = ReadTextId(*this, "emailText");
    smsDescText = ReadTextId(*this, "smsDescText");
}

void QuestLinker::FinishInit() {
    WorldObject::FinishInit();
    // Stays null when no quest is linked by now, or when its location is not an Interactible.
    interactible = quest ? dynamic_cast<Interactible*>(quest->location) : nullptr;
    // returnLinkerName was stored before the level change, when this object did not exist yet; the
    // name is the only tie between the two. An empty name means no trip is under way and matches
    // nothing.
    if (GetName() && !returnLinkerName.empty() && returnLinkerName == GetName()->c_str())
        questLevelLinker = this;
}

// The linker's own level and level masks are not touched here: GetQuestLevel and its siblings read
// the quest while one is linked, and GiveReward, a save or a loaded record refreshes the copies.
void QuestLinker::LinkQuest(QuestLinker* linker, Quest* quest) {
    if (!linker || !quest) return;
    linker->quest = quest;
    linker->state = quest->state;
    linker->numLevels = quest->numLevels;
    linker->offered = quest->offered;
    linker->isNew = quest->isNew;
    linker->completions = quest->completions;
    linker->completionsInitialized = quest->completionsInitialized;
    linker->allLevelsDone = quest->allLevelsDone;
    linker->progressDone = quest->level;
    linker->progressTotal = quest->numLevels;
}

void QuestLinker::SetState(QuestLinker* linker, int32_t state) {
    if (!linker) return;
    linker->state = state;
    // A completion counts only while a quest level is being played: playing (1) becomes won (2),
    // but none (0) stays 0. It need not come from questLevelLinker, which may be null.
    if (state == StateCompleted && questLevelState == QuestLevelPlaying)
        questLevelState = QuestLevelWon;
}

// Writes the corrected index back to the member. With 3 iterations, 3 becomes 0 while 2 stays 2;
// the -1 without iterations tells callers not to index at all.
int32_t QuestLinker::ClampIteration() {
    // currentIteration may be one past the end after the last level; that use takes the first.
    if (currentIteration < 0 || currentIteration >= int32_t(iterations.size()))
        currentIteration = 0;
    return iterations.empty() ? -1 : currentIteration;
}

// Without iterations nextAvailableTime keeps its former value too.
void QuestLinker::StartCooldown() {
    const int32_t i = ClampIteration();
    if (i < 0) return;
    nextAvailableTime = WallClockSeconds() + iterations[size_t(i)].cooldown;
    cooldownEnds[size_t(i)] = nextAvailableTime;
}

void QuestLinker::OnQuestStarted() {
    StartCooldown();
    TrackStart();
}

void QuestLinker::TrackStart() {
    // A second start, such as a repeated OnQuestStarted, sends nothing until the open event is
    // closed.
    if (tracked) return;
    SendTrackingEvent(TrackStarted, true, false, false);
    tracked = true;
}

void QuestLinker::OnQuestStopped() {
    if (tracked) {
        SendTrackingEvent(TrackStopped, true, false, false);
        tracked = false;
    }
    StartCooldown();
}

void QuestLinker::GiveReward() {
    const int32_t i = ClampIteration();
    // Without iterations this is all zeros, and neither experience nor money is given.
    const Iteration paid = i < 0 ? Iteration() : iterations[size_t(i)];
    if (i >= 0)
        if (Player* player = FindPlayer()) player->AddExperience(paid.experience, true);
    StartCooldown();
    if (i >= 0)
        if (Inventory* inventory = Inventory::GetInstance())
            inventory->AddMoney(paid.reward, Inventory::Coins);
    if (tracked) {
        // Must come before currentIteration moves on below: SendTrackingEvent looks the iteration
        // up again and has to report the one just paid.
        SendTrackingEvent(TrackRewarded, true, true, false);
        tracked = false;
    }
    // The quest must have advanced its level before GiveReward is called, since the next iteration
    // is taken from it here.
    if (quest) {
        completedLevels = quest->completedLevels;
        level = quest->level;
        unlockedLevels = quest->unlockedLevels;
    }
    // After the last of 3 iterations level 3 gives index 3, one past the end, which ClampIteration
    // later turns into 0.
    currentIteration = std::min(level, int32_t(iterations.size()));
}

void QuestLinker::TrackProgress() {
    if (tracked) SendTrackingEvent(TrackProgressed, true, false, false);
}

void QuestLinker::TrackEnd() {
    if (!tracked) return;
    SendTrackingEvent(TrackEnded, true, false, true);
    tracked = false;
}

void QuestLinker::SendTrackingEvent(int32_t value, bool withTime, bool withIteration, bool quit) {
    if (trackingId < 0) return;
    const Player* player = FindPlayer();
    Iteration paid;
    if (withIteration) {
        const int32_t i = ClampIteration();
        if (i >= 0) paid = iterations[size_t(i)];
    }
    int32_t questTime = 0;
    float seconds = 0.0f;
    // Converting a NaN or a float beyond the int32_t range is undefined, so such times count as 0.
    // The limit of 2.0e9 lies just below the largest int32_t, 2147483647.
    if (withTime && quest && quest->GetName() &&
        QuestServices::Get().GetTimerSeconds(quest->GetName()->c_str(), seconds) &&
        std::isfinite(seconds) && std::fabs(seconds) < 2.0e9f)
        questTime = int32_t(seconds);
    // The order of the values is fixed. A level 7 player is sent as 7 + 3625 = 3632, and a missing
    // player as 3625.
    QuestServices::Get().SendTrackingEvent(
        TrackingEventType, {trackingId, value, (player ? player->level : 0) + PlayerLevelBase,
                            paid.reward, paid.experience, questTime, quit ? QuitCode : 0});
}

void QuestLinker::LoadQuestLevel() {
    const World* world = World::GetInstance();
    // Read before the level change, since it becomes the level to return to.
    const std::string loaded = world ? world->GetLevelName() : std::string();
    if (levelToLoad.c_str()[0] == '\0' || levelToLoad.EqualsNoCase(loaded.c_str())) return;
    // The name becomes part of the level's path.
    if (!IsSafeResourceName(levelToLoad)) {
        LogErrorPrintf("QuestLinker: quest level \"%s\" leaves the game folder\n",
                       levelToLoad.c_str());
        return;
    }
    // nextAvailableTime is part of the linker's saved record, so the cooldown starts before the
    // progress is saved.
    OnQuestStarted();
    QuestServices::Get().SaveProgress();
    // The lines below still read this linker's name and level, so ChangeLevel must not destroy it
    // before returning.
    QuestServices::Get().ChangeLevel(levelToLoad.c_str());
    questLevelState = QuestLevelPlaying;
    returnLevelName = loaded;
    returnLinkerName = GetName() ? GetName()->c_str() : "";
    // The pointer belongs to the level being left; FinishInit sets it again from returnLinkerName.
    questLevelLinker = nullptr;
    currentIteration = std::min(level, int32_t(iterations.size()));
}

void QuestLinker::ReturnToPreviousLevel() {
    // Still playing means that no quest completed through SetState, so the level is failed; a
    // level already won stays won.
    questLevelState = questLevelState == QuestLevelPlaying ? QuestLevelFailed : QuestLevelWon;
    questLevelLinker = nullptr;
    QuestServices& services = QuestServices::Get();
    services.SaveCommon();
    std::string target = returnLevelName;
    if (target.empty()) {
        // Nothing says where the quest was given: go back to where the player last was.
        target = services.GetLastLevelName();
        LogPrintf("QuestLinker: no level to return to; going to the last level \"%s\"\n",
                  target.c_str());
    }
    if (target.empty()) {
        LogErrorPrintf("QuestLinker: no level to return to; staying in the quest level\n");
        return;
    }
    services.ChangeLevel(target);
}

QuestLinker::AfterReturn QuestLinker::ReturnFromQuestLevel() {
    Quest::runningMainQuest = nullptr;
    Quest* linked = questLevelLinker ? questLevelLinker->quest : nullptr;
    // The loaded level is the quest level itself. The state stays at playing, so that SetState can
    // still win it.
    if (questLevelState == QuestLevelPlaying) {
        if (linked) linked->Enable();
        return AfterReturn::Nothing;
    }
    if (questLevelState == QuestLevelWon || questLevelState == QuestLevelFailed) {
        if (linked) {
            // The result goes to both the linker and its quest before OnLeftQuestLevel runs, so
            // that the quest reacts with its new state in place.
            const int32_t result = questLevelState == QuestLevelWon ? StateCompleted : StateStopped;
            questLevelLinker->state = result;
            linked->state = result;
            linked->OnLeftQuestLevel();
        }
        // Reset even when no linker was matched; otherwise the next ordinary level would be
        // handled as another return. Clearing the name keeps FinishInit from matching a linker
        // again.
        questLevelState = QuestLevelNone;
        questLevelLinker = nullptr;
        returnLinkerName.clear();
        return AfterReturn::SaveProgress;
    }
    return AfterReturn::SaveLastLevel;
}

// Linkers without a name are passed over, and of several with the same name the first in the list
// is taken.
QuestLinker* QuestLinker::FindByName(const std::string& name) {
    for (QuestLinker* linker : linkers.Items())
        if (linker->GetName() && name == linker->GetName()->c_str()) return linker;
    return nullptr;
}

int32_t QuestLinker::GetQuestLevel() const {
    return quest ? quest->level : level;
}

int32_t QuestLinker::GetQuestLevelCount() const {
    return quest ? quest->numLevels : numLevels;
}

uint64_t QuestLinker::GetCompletedQuestLevels() const {
    return quest ? quest->completedLevels : completedLevels;
}

/*
 * Runs a quest from loading through offer, play and finish to its saved progress. Enable makes a
 * quest available, Start sets it running, and Stop or Finish ends the run; both then call Reset
 * and Enable to make it available again, except when Finish has closed the last level of a quest
 * that does not loop. The quest list, runningMainQuest and the stored linker name are shared
 * between quests: CanStart refuses while a main quest is set, and PickRandomAvailableQuest uses
 * all three to keep up to three quests on offer. LoadProperties must come before ReadProgress,
 * which checks the saved level against numLevels.
 */
#include "game/quests/Quest.h"

#include "engine/core/CheckedFormat.h"
#include "engine/core/DataReader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StreamStrings.h"
#include "engine/core/TextTable.h"
#include "engine/core/WritableStream.h"
#include "game/ai/Npc.h"
#include "game/ai/paths/PolyLine.h"
#include "game/characters/Player.h"
#include "game/combat/ProjectilePool.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "game/objects/Interactible.h"
#include "game/objects/LensFlare.h"
#include "game/objects/MapRoutes.h"
#include "game/quests/QuestLinker.h"
#include "game/quests/QuestStep.h"
#include "game/script/EntityScriptHooks.h"
#include "gui/Font.h"
#include "gui/GlesSprite.h"
#include "gui/GuiLevel.h"
#include "gui/GuiLevelManager.h"
#include "gui/HudNotificationQueue.h"
#include "gui/SpriteAnimPlayer.h"
#include "gui/SpriteBank.h"
#include "gui/TextRenderer.h"
#include "world/LevelFolder.h"
#include "world/LevelScene.h"
#include "world/World.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace {

// Script events the quest raises.
constexpr int32_t OnExitEvent = 1;
constexpr int32_t OnAvailableEvent = 12;
constexpr int32_t OnDisableEvent = 14;
constexpr int32_t OnVisibilityEvent = 31;

// Proximity behaviour starts within 100 units of the location.
constexpr float NearDistanceSquared = 10000.0f;
// Quests already on offer count towards this number when PickRandomAvailableQuest fills it up.
constexpr size_t MaxOffers = 3;
// Once this many offers have the limited colour, the draw takes other colours only.
constexpr int32_t MaxLimitedColorOffers = 2;
// Starting value of the searches for the least count, meaning that none has been found yet.
constexpr int32_t NoCompletions = 9999;
constexpr int32_t FinishIconFrame = 27;
constexpr int32_t LockedLevelText = 696;
constexpr const char* NoLinkerName = "none";

// The map marker: sprite bank entry, frames, and the label's font, colour and place.
constexpr int32_t MarkerSpriteEntry = 1;
// The animated icon plays on the sprite that this record of the first HUD layout names.
constexpr int32_t MarkerIconRecord = 20;
// A quest's mapIconBG is added to this, so a value of 4 paints frame 215.
constexpr int32_t MarkerBackgroundBase = 211;
constexpr int32_t LockedBackgroundFrame = 188;
constexpr int32_t DayIconFrame = 75;
constexpr int32_t NightIconFrame = 74;
constexpr int32_t NewBadgeFrame = 76;
constexpr int32_t NoFrame = -1;
constexpr float RestScale = 0.5f;
constexpr int32_t LabelFont = 3;
constexpr int32_t LabelColor = 8;
constexpr float LabelRise = 19.0f;
constexpr int32_t LabelAnchor = 3; // centred both ways

// A true result is what lets callers static_cast the object. Neither a null object nor index 0
// matches anything, so callers need no null test of their own.
bool IsOfType(const Entity* object, int32_t index) {
    return object && index != 0 && object->GetTypeIndex() == index;
}

bool IsQuest(const Entity* object) {
    return IsOfType(object, Quest::typeIndex);
}

bool IsQuestStep(const Entity* object) {
    return IsOfType(object, QuestStep::typeIndex);
}

// The quests of a folder collect before its subfolders are entered, so an outer quest gets the
// first claim on free steps below it.
void CollectInFolder(const LevelFolder& folder) {
    for (Entity* object : folder.entities)
        if (IsQuest(object)) static_cast<Quest*>(object)->CollectSteps(folder);
    for (const LevelFolder* child : folder.folders) CollectInFolder(*child);
}

// The quest that the linker carries, or null.
const Quest* QuestOf(const QuestLinker* linker) {
    // A null linker would match the first quest that has none, so both callers test it beforehand.
    // If quests share a linker, the first in the list is the answer.
    for (const Quest* quest : Quest::quests.Items())
        if (quest->linker == linker) return quest;
    return nullptr;
}

// The level must be 0 to 63, because a shift by the full width or more is undefined. The cast
// comes first so that the shift is made in 64 bits; level 5 gives 32.
uint64_t LevelBit(int32_t level) {
    return uint64_t(1) << level;
}

Player* CurrentPlayer() {
    World* world = World::GetInstance();
    Entity* player = world ? world->GetPlayer() : nullptr;
    return IsOfType(player, Player::typeIndex) ? static_cast<Player*>(player) : nullptr;
}

Entity* LinkedObject(const Entity& owner, const char* key) {
    uint32_t id = 0;
    return owner.GetLinkProperty(PooledString(key), id) ? FindLevelObject(id) : nullptr;
}

bool BoolOf(const Entity& owner, const char* key) {
    bool value = false;
    owner.GetBoolProperty(PooledString(key), value);
    return value;
}

// The fallback is placed in value before the call and stays the answer when the getter writes
// nothing.
int32_t IntOf(const Entity& owner, const char* key, int32_t value = 0) {
    owner.GetIntProperty(PooledString(key), value);
    return value;
}

GlesSprite* MarkerIconSprite() {
    const GuiLevelManager* layouts = GuiLevelManager::GetInstance();
    const GuiLevel* hud = layouts ? layouts->GetLevel(0) : nullptr;
    return hud ? hud->GetRecordSprite(MarkerIconRecord) : nullptr;
}

void ClearProjectiles() {
    if (ProjectilePool* pool = ProjectilePool::GetInstance()) pool->ClearAll();
}

void Call(void (*hook)()) {
    if (hook) hook();
}

} // namespace

Quest::Quest(const LevelTypeDesc* typeRecord) : WorldObject(typeRecord) {
    quests.Add(this);
}

// Interactibles, steps, the offer candidates and the static quest pointers refer to quests without
// owning them, so these references are dropped before the object goes. An interactible that has
// since been linked to another quest keeps that link.
Quest::~Quest() {
    quests.Remove(this);
    if (runningMainQuest == this) runningMainQuest = nullptr;
    if (currentAmbushQuest == this) currentAmbushQuest = nullptr;
    std::erase(offerCandidates, this);
    for (Interactible* interactible : Interactible::interactibles.Items())
        if (interactible->quest == this) interactible->quest = nullptr;
    for (QuestStep* step : steps) step->quest = nullptr;
    if (scriptHooks) scriptHooks->Clear();
}

const PooledString* Quest::GetTypeName() const {
    static const PooledString name("Quest");
    return &name;
}

void Quest::LoadProperties() {
    // The flag is set before the work begins, so a repeated call does nothing. A second pass would
    // put level and completions back to 0.
    if (loaded) return;
    loaded = true;
    Entity::LoadProperties();
    if (BoolOf(*this, "DefaultEnabled")) state = StateAvailable;
    linker = nullptr;
    Entity* linked = LinkedObject(*this, "linker");
    if (IsOfType(linked, QuestLinker::typeIndex)) linker = static_cast<QuestLinker*>(linked);
    location = LinkedObject(*this, "location");
    // The interactible that gives the quest knows it from the start, whatever the type.
    if (IsLocationInteractible()) static_cast<Interactible*>(location)->LinkQuest(this);
    pathFinding = BoolOf(*this, "pathFinding");
    Entity* step = LinkedObject(*this, "initialStep");
    initialStep = IsQuestStep(step) ? static_cast<QuestStep*>(step) : nullptr;
    type = IntOf(*this, "type");
    level = 0;
    completions = 0;
    opportunityType = NoOpportunity;
    const int32_t levels = IntOf(*this, "numLevels", 1);
    // The level masks hold 64 levels, and at least one level is played.
    numLevels = std::clamp(levels, 1, MaxLevels);
    // For example, 0 is played as 1 level and 80 as 64; the log line keeps the number the data
    // asked for.
    if (numLevels != levels)
        LogPrintf("Quest: %s has %d levels, played as %d",
                  GetName() ? GetName()->c_str() : "a quest", levels, numLevels);
    loopLevel = BoolOf(*this, "loopLevel");
    mapIcon = IntOf(*this, "mapIcon");
    mapIconBG = HasProperty(PooledString("mapIconBG")) ? IntOf(*this, "mapIconBG") : 0;
    questColor = IntOf(*this, "QuestColor");

    requiredWeapons.clear();
    const PooledString lockKey("LockWeapons");
    // The list ends at the first index that has no property. An entry whose link cannot be read,
    // or that names something other than a weapon definition, is passed over without ending it.
    for (uint32_t i = 0; HasProperty(lockKey, i); ++i) {
        uint32_t id = 0;
        if (!GetLinkProperty(lockKey, id, i)) continue;
        if (auto* weapon = dynamic_cast<WeaponDef*>(FindLevelObject(id)))
            requiredWeapons.push_back(weapon);
    }

    // The marker plays no animation until an icon sets one.
    markerAnim = std::make_unique<SpriteAnimPlayer>(MarkerIconSprite());
    markerAnim->SetAnim(-1, true);

    switch (type) {
    case TypeStepByProximity:
        mapIcon = NoMapIcon;
        break;
    case TypeAmbush:
        opportunityType = IntOf(*this, "opportunityType", NoOpportunity);
        initialStep = nullptr;
        // The role lists and attacker bounds are read when the ambush starts, long after load.
        SetPruneProperties(false);
        break;
    case TypeByProximity:
        break;
    // Without an initial step Update returns before its distance test, so walking near the
    // location does nothing for quests of the remaining types.
    default:
        initialStep = nullptr;
        break;
    }

    World* world = World::GetInstance();
    scriptHooks = std::make_unique<EntityScriptHooks>(world ? world->GetLuaHost() : nullptr);
    scriptHooks->Bind(this);
    ReadStateProperties();
    SetUpdating(true);
    // Level 0 is open from the start; the bit is added, so bits already set in the mask stay.
    unlockedLevels |= LevelBit(0);
    QuestLinker::LinkQuest(linker, this);
}

void Quest::Update(uint32_t /*elapsedMs*/) {
    if (state == StateRunning && timer && gameHooks.addFrameTime) gameHooks.addFrameTime(*timer);
    if (type == TypeAmbush) {
        // Only the current ambush is worked on: it is updated while running and released once it
        // is in another state. No ambush gets as far as the proximity test below.
        if (currentAmbushQuest == this) {
            if (state == StateRunning)
                UpdateAmbush();
            else
                ReleaseAmbush();
        }
        return;
    }
    if (!initialStep || !location) return;
    const Player* player = CurrentPlayer();
    if (!player) return;
    const Vec3 at = PositionOf(*player);
    const Vec3 from = GetLocationPosition();
    const float dx = from.x - at.x, dy = from.y - at.y, dz = from.z - at.z;
    // Squares are compared, which saves a root. A player 60 units away on one axis and 80 on
    // another gives 3600 + 6400 = 10000, which still counts as near.
    if (dx * dx + dy * dy + dz * dz > NearDistanceSquared) return;
    // A TypeByProximity quest only becomes available here. A TypeStepByProximity quest goes
    // straight to its first step, even while inactive, a state in which CanStart is false.
    if (type == TypeByProximity && state == StateInactive)
        Enable();
    else if (type == TypeStepByProximity && (CanStart() || state == StateInactive))
        initialStep->Activate();
}

void Quest::Enable() {
    // A running quest keeps its state, but the event, the giver links and the new draw below still
    // take place, as when OnLeftQuestLevel calls this for a running quest.
    if (state != StateRunning) {
        state = StateAvailable;
        SetLinkerState(StateAvailable);
    }
    if (scriptHooks) scriptHooks->Fire(OnAvailableEvent);
    if (IsLocationNpc()) static_cast<Npc*>(location)->questGiver = this;
    if (type == TypeByProximity && IsLocationInteractible())
        static_cast<Interactible*>(location)->LinkQuest(this);
    // When no main quest is set this changes nothing, so the draw goes on leaving out the quest
    // whose linker name was stored last.
    StoreActiveLinkerName(runningMainQuest);
    PickRandomAvailableQuest();
}

void Quest::Start() {
    isNew = false;
    // If the location is not active at the present time of day, day and night are swapped before
    // the quest is set running.
    if (IsLocationInteractible() && !static_cast<WorldObject*>(location)->IsActiveAtTimeOfDay())
        if (LensFlare* flare = LensFlare::GetInstance()) flare->SetDaytime(!flare->IsDay());
    state = StateRunning;
    if (pathFinding)
        if (MapRoutes* routes = MapRoutes::GetInstance()) routes->ClearQuestRoute();
    // Only offered quests become the main quest. While one is set, CanStart is false for every
    // quest, so Stop and Finish have to clear it.
    if (type == TypeOffered) runningMainQuest = this;
    if (linker) {
        linker->isNew = false;
        linker->OnQuestStarted();
    }
    SetLinkerState(StateRunning);
    // A current step that is already set is kept; otherwise the first active step in the order of
    // collection becomes current.
    if (!currentStep)
        for (QuestStep* step : steps)
            if (step->state == QuestStep::StateActive) {
                currentStep = step;
                break;
            }
    if (gameHooks.timerFor) timer = gameHooks.timerFor(GetName() ? GetName()->c_str() : "");
    if (Player* player = CurrentPlayer()) player->Reload();
    // Proximity quests can start beside a main quest, and then only the hidden quests are saved;
    // the progress save is requested when no main quest is running.
    if (type == TypeByProximity || type == TypeStepByProximity) {
        Call(gameHooks.saveHiddenQuests);
        if (!runningMainQuest) Call(gameHooks.requestProgressSave);
    }
}

void Quest::Stop() {
    ClearProjectiles();
    // The stopped state lasts just long enough for the linker and the two script events to see it:
    // Reset then makes the quest inactive and Enable makes it available for another try.
    state = StateStopped;
    SetLinkerState(StateStopped);
    if (scriptHooks) {
        scriptHooks->Fire(OnExitEvent);
        scriptHooks->Fire(OnDisableEvent);
    }
    ClearLocationQuestGiver();
    // This must come before Enable, whose draw finds no eligible quest while a main quest is set.
    if (type == TypeOffered && runningMainQuest == this) runningMainQuest = nullptr;
    Reset();
    Enable();
    if (linker) linker->OnQuestStopped();
}

void Quest::Finish() {
    // The clamp keeps the level inside the quest's own levels, and with that the shift in LevelBit
    // inside the mask.
    const int32_t finished = std::clamp(level, 0, numLevels - 1);
    ClearProjectiles();
    currentStep = nullptr;
    completedLevels |= LevelBit(finished);
    state = StateFinished;
    Call(gameHooks.countCompletedQuest);
    SetLinkerState(StateFinished);
    if (scriptHooks) scriptHooks->Fire(OnExitEvent);
    if (HudNotificationQueue* notes = HudNotificationQueue::GetInstance())
        notes->PushId(HudNotificationQueue::QuestCompleted, LinkerNameText(), FinishIconFrame);
    // With three levels, finishing level 0 gives 1, and finishing level 2 gives 3, one past the
    // end, which the test below takes as all levels played.
    level = std::min(finished + 1, numLevels);
    completions += 1;
    for (QuestStep* step : steps) step->OnQuestFinished();
    // The reward is given while level already holds the next number and before Reset puts the
    // linker's state back to inactive.
    if (linker) linker->GiveReward();
    // A quest with levels left unlocks the next one. A looping quest of three levels goes from 3
    // back to 2 and so repeats its last level. Both become available again.
    if (level < numLevels || loopLevel) {
        if (level >= numLevels) allLevelsDone = true;
        level = std::min(numLevels - 1, level);
        unlockedLevels |= LevelBit(level);
        Reset();
        Enable();
    } else {
        // The last level of a quest that does not loop: the state stays finished, and the location
        // is switched off and hidden. The timer pointer is dropped together with the timer, so
        // Update has nothing left to add time to.
        allLevelsDone = true;
        level = numLevels - 1;
        state = StateFinished;
        SetLinkerState(StateFinished);
        if (scriptHooks) scriptHooks->Fire(OnDisableEvent);
        if (location) {
            location->SetEnabled(false);
            location->SetVisible(false);
            ClearLocationQuestGiver();
        }
        if (gameHooks.removeTimer) gameHooks.removeTimer(GetName() ? GetName()->c_str() : "");
        timer = nullptr;
    }
    // The draw inside Enable found nothing eligible as long as the main quest was set, so it is
    // repeated once that is cleared. Storing this quest's linker name first makes the new draw
    // prefer other quests.
    if (type == TypeOffered) {
        if (runningMainQuest == this) runningMainQuest = nullptr;
        offered = false;
        if (linker) {
            linker->offered = false;
            linker->progressDone = level;
            linker->progressTotal = numLevels;
        }
        StoreActiveLinkerName(this);
        PickRandomAvailableQuest();
    }
    if (type == TypeOffered || type == TypeByProximity || type == TypeStepByProximity) {
        Call(gameHooks.requestProgressSave);
        Call(gameHooks.saveQuests);
    }
}

// Goes back to the start of the current level: the level itself, the level masks and the
// completion count are kept.
void Quest::Reset() {
    state = StateInactive;
    SetLinkerState(StateInactive);
    for (QuestStep* step : steps) step->Reset();
}

void Quest::OnLeftQuestLevel() {
    if (scriptHooks) scriptHooks->Fire(OnExitEvent);
    // Enable leaves a running quest running but makes a finished or stopped one available.
    // Inactive and available quests are not touched.
    if (state == StateRunning || state == StateFinished || state == StateStopped) Enable();
}

void Quest::FireOnVisibility() {
    if (scriptHooks) scriptHooks->Fire(OnVisibilityEvent);
}

bool Quest::CanStart() const {
    if (!location || state != StateAvailable || runningMainQuest) return false;
    // A current step or a linked linker that belongs to another quest blocks the start too. So
    // does a linked linker that no quest carries, since QuestOf then returns null. A hook that is
    // not set blocks nothing.
    if (gameHooks.currentGameStep)
        if (const QuestStep* step = gameHooks.currentGameStep(); step && step->quest != this)
            return false;
    if (gameHooks.linkedLinker)
        if (const QuestLinker* linked = gameHooks.linkedLinker(); linked && QuestOf(linked) != this)
            return false;
    return true;
}

bool Quest::IsLevelRequirementMet() const {
    if (!location) return false;
    // Only interactibles carry a level to reach; any other location passes. Without a player the
    // level counts as 0, so an interactible of level 0 is still open.
    if (allQuestsUnlocked || !IsLocationInteractible()) return true;
    const Player* player = CurrentPlayer();
    const int32_t playerLevel = player ? player->level : 0;
    return playerLevel >= static_cast<const Interactible*>(location)->level;
}

bool Quest::HasRequiredWeapon() const {
    // An empty list asks for nothing. Otherwise one owned weapon from the list is enough,
    // whichever slot it is in.
    if (requiredWeapons.empty()) return true;
    Player* player = CurrentPlayer();
    if (!player) return false;
    for (int32_t i = 0; i < player->GetSlotCount(); ++i) {
        const WeaponInstance* slot = player->GetSlot(i);
        if (!slot || !slot->owned || !slot->definition) continue;
        if (std::find(requiredWeapons.begin(), requiredWeapons.end(), slot->definition) !=
            requiredWeapons.end())
            return true;
    }
    return false;
}

Vec3 Quest::GetLocationPosition() const {
    return PositionOf(location ? *location : static_cast<const Entity&>(*this));
}

bool Quest::IsLocationNpc() const {
    return IsOfType(location, Npc::typeIndex);
}

bool Quest::IsLocationInteractible() const {
    return IsOfType(location, Interactible::typeIndex);
}

bool Quest::IsOfferEligible() const {
    // A negative mapIcon keeps a quest out of the offers even when it could start.
    return CanStart() && type == TypeOffered && IsLevelRequirementMet() && mapIcon >= 0;
}

// Gives a quest that enters the draw for the first time a count one below the least among the
// eligible quests of its colour, so that it sorts ahead of them. Counts of 4 and 6 give 3, and a
// least count of 0 gives 0. With no quest to compare, it keeps its own count.
void Quest::SeedCompletions() {
    int32_t least = NoCompletions;
    for (const Quest* other : quests.Items())
        if (other->questColor == questColor && other->completionsInitialized &&
            other->completions < NoCompletions && other->IsOfferEligible())
            least = std::min(least, other->completions);
    if (least < NoCompletions) completions = std::max(least - 1, 0);
    completionsInitialized = true;
    isNew = true;
    if (gameHooks.newQuestSeen) gameHooks.newQuestSeen();
}

void Quest::PickRandomAvailableQuest() {
    // In any other quest level state the present offers stay as they are.
    if (QuestLinker::questLevelState != QuestLinker::QuestLevelNone) return;
    const Quest* excluded = nullptr;
    // The quest whose linker name was stored last is left out of the first pass, so it does not
    // return at once while enough others can be offered.
    if (!currentLinkerName.empty())
        if (const QuestLinker* named = QuestLinker::FindByName(currentLinkerName))
            excluded = QuestOf(named);

    offerCandidates.clear();
    size_t offers = 0;
    int32_t limitedOffers = 0;
    for (Quest* quest : quests.Items()) {
        if (!quest->IsOfferEligible()) continue;
        // Counts have to be seeded before the sort below, which goes by them.
        if (!quest->completionsInitialized) quest->SeedCompletions();
        // Offers from earlier draws keep their place and use up the limits. An offered quest that
        // is no longer eligible was skipped above and so takes no place.
        if (quest->offered) {
            ++offers;
            if (quest->questColor == LimitedColor) ++limitedOffers;
        } else if (quest != excluded && !quest->allLevelsDone) {
            offerCandidates.push_back(quest);
        }
    }
    // Too few to choose from: every eligible quest may be offered again.
    for (Quest* quest : quests.Items()) {
        if (offers + offerCandidates.size() >= MaxOffers) break;
        if (quest->IsOfferEligible() && !quest->offered) offerCandidates.push_back(quest);
    }
    // Sorting puts equal counts next to each other; the draw below needs the ties to form one
    // unbroken run.
    std::sort(offerCandidates.begin(), offerCandidates.end(),
              [](const Quest* a, const Quest* b) { return a->completions < b->completions; });

    auto offer = [&](Quest* quest) {
        quest->offered = true;
        quest->unlocked = true;
        if (quest->linker) quest->linker->offered = true;
        ++offers;
    };
    // A pass offers one quest at most, and a pass that offers none ends the loop, so it stops even
    // when there are too few candidates.
    bool added = true;
    while (offers < MaxOffers && added) {
        added = false;
        int32_t least = NoCompletions;
        // Quests offered in earlier passes remain in the list, so the least count is taken from
        // the others only.
        for (const Quest* quest : offerCandidates)
            if (!quest->offered) least = std::min(least, quest->completions);
        const auto first =
            std::find_if(offerCandidates.begin(), offerCandidates.end(),
                         [least](const Quest* quest) { return quest->completions == least; });
        if (limitedOffers < MaxLimitedColorOffers) {
            if (first == offerCandidates.end()) break;
            const int32_t ties = int32_t(
                std::count_if(offerCandidates.begin(), offerCandidates.end(),
                              [least](const Quest* quest) { return quest->completions == least; }));
            const size_t start = size_t(first - offerCandidates.begin());
            // The upper bound is excluded, so the draw is 0 to ties - 1. With ties at positions 2,
            // 3 and 4 and a draw of 2, the order tried is 4, 2, 3: the modulo wraps round, and the
            // first one not yet offered is taken.
            const int32_t draw = RandomInt(0, ties);
            for (int32_t h = 0; h < ties && !added; ++h) {
                Quest* quest = offerCandidates[start + size_t((draw + h) % ties)];
                if (quest->offered) continue;
                offer(quest);
                if (quest->questColor == LimitedColor) ++limitedOffers;
                added = true;
            }
        } else {
            // The limited colour is used up, so the first free quest of another colour is taken
            // without a draw; the sorted order makes it the one with the fewest completions.
            for (Quest* quest : offerCandidates)
                if (!quest->offered && quest->questColor != LimitedColor) {
                    offer(quest);
                    added = true;
                    break;
                }
        }
    }
}

void Quest::StoreActiveLinkerName(const Quest* quest) {
    // Enable passes runningMainQuest, which is often null; the earlier name then has to survive.
    if (!quest) return;
    const PooledString* name = quest->linker ? quest->linker->GetName() : nullptr;
    currentLinkerName = quest->linker ? (name ? name->c_str() : "") : NoLinkerName;
}

std::string Quest::LevelLabel(int32_t locationLevel) {
    // Levels count from 0 but are shown from 1, so level 4 reads as 5. If the text is missing or
    // does not format with one integer, the bare number is shown.
    const int32_t shown = locationLevel + 1;
    const TextTable* texts = TextTable::GetInstance();
    const char* format = texts ? texts->GetText(LockedLevelText) : nullptr;
    std::string label;
    if (format && CheckedFormat(label, format, "d", shown)) return label;
    return std::to_string(shown);
}

void Quest::DrawMapMarker(float x, float y, float scale, bool compact) {
    if (!CanStart()) return;
    const bool interactible = IsLocationInteractible();
    // CanStart has made sure that there is a location. Its type is not checked by this cast, so
    // place is used only where interactible is true.
    const auto* place = static_cast<const WorldObject*>(location);
    // A disabled location hides the marker only if it is active at this time of day. Outside its
    // hours the marker stays and gets the day or night icon chosen below.
    if (interactible && (!location->IsAvailable() || (location->GetFlags() & FlagHidden) ||
                         (!location->IsEnabled() && place->IsActiveAtTimeOfDay())))
        return;
    // The animation numbers of neighbouring icons lie three apart: icon 2 plays 7, or 8 when the
    // player's level is too low.
    int32_t animation = 3 * mapIcon + 1;
    int32_t background = mapIconBG + MarkerBackgroundBase;
    int32_t dayIcon = NoFrame;
    std::string label;
    if (interactible) {
        const Player* player = CurrentPlayer();
        const int32_t locationLevel = static_cast<const Interactible*>(location)->level;
        if (locationLevel > (player ? player->level : 0)) {
            animation = 3 * mapIcon + 2;
            background = LockedBackgroundFrame;
            if (!compact) label = LevelLabel(locationLevel);
        }
        if (!place->IsActiveAtTimeOfDay()) {
            const LensFlare* flare = LensFlare::GetInstance();
            dayIcon = flare && flare->IsDay() ? DayIconFrame : NightIconFrame;
        }
    }
    SpriteBank* bank = SpriteBank::GetInstance();
    GlesSprite* sprite = bank ? bank->GetSprite(MarkerSpriteEntry) : nullptr;
    // The sprite comes from the bank and is not the marker's own, so each paint puts the rest
    // scale back; otherwise the next drawing with it would inherit the marker's scale.
    auto paint = [&](int32_t frame) {
        if (!sprite) return;
        sprite->SetScale(scale, scale, 1.0f);
        sprite->PaintFrameF(frame, x, y, 0);
        sprite->SetScale(RestScale, RestScale, 1.0f);
    };
    // A compact marker has no background, label or day icon, and it keeps the animation that was
    // set before. The comparison avoids setting the same animation again on each draw.
    if (!compact) {
        if (markerAnim && markerAnim->GetAnimation() != animation)
            markerAnim->SetAnim(animation, true);
        paint(background);
    }
    if (isNew) paint(NewBadgeFrame);
    if (markerAnim) {
        // The animation advances only when the marker is drawn, and stands still without the hook.
        markerAnim->Update(gameHooks.stepMs ? gameHooks.stepMs() : 0);
        markerAnim->SetPosition(x, y);
        if (sprite) sprite->SetScale(scale, scale, 1.0f);
        markerAnim->Draw(x, y);
        if (sprite) sprite->SetScale(RestScale, RestScale, 1.0f);
    }
    // The level label takes the place of the day or night icon. The font belongs to the text
    // renderer, so its colour is put back after drawing.
    if (!label.empty()) {
        TextRenderer* text = TextRenderer::GetInstance();
        Font* font = text ? text->GetFont(LabelFont) : nullptr;
        if (!font) return;
        const int32_t saved = font->GetColor();
        font->SetColor(LabelColor);
        text->DrawString(label.c_str(), int32_t(x), int32_t(y - LabelRise), LabelAnchor, LabelFont,
                         0, 0, 1);
        font->SetColor(saved);
    } else if (!compact && dayIcon != NoFrame) {
        paint(dayIcon);
    }
}

int Quest::Save(WritableStream& stream) {
    WriteProgress(stream);
    LogProgress("saved");
    return 1;
}

bool Quest::Load(Stream& stream) {
    DataReader in(stream, "a quest's progress");
    if (!ReadProgress(in)) return false;
    LogProgress("restored");
    return true;
}

void Quest::LogProgress(const char* what) const {
    const PooledString* name = GetName();
    LogPrintf("Quest: %s \"%s\" state %d, %d completions", what, name ? name->c_str() : "",
              int(state), int(GetProgress().completions));
}

void Quest::WriteProgressRecord(WritableStream& stream, const Progress& progress) {
    // The fields fill bytes 0 to 31 without padding, in the machine's own byte order. The
    // completion count starts at byte 25, which is not aligned, hence memcpy. ReadProgressRecord
    // uses the same offsets, so a change to one must be made in the other and makes existing saves
    // unreadable.
    uint8_t record[ProgressRecordSize];
    std::memcpy(record + 0, &progress.state, 4);
    std::memcpy(record + 4, &progress.level, 4);
    std::memcpy(record + 8, &progress.completedLevels, 8);
    std::memcpy(record + 16, &progress.unlockedLevels, 8);
    record[24] = uint8_t(progress.offered);
    std::memcpy(record + 25, &progress.completions, 4);
    record[29] = uint8_t(progress.isNew);
    record[30] = uint8_t(progress.completionsInitialized);
    record[31] = uint8_t(progress.allLevelsDone);
    stream.Write(record, sizeof record);
}

bool Quest::ReadProgressRecord(DataReader& in, Progress& progress) {
    uint8_t record[ProgressRecordSize];
    // After a short read progress keeps the values it came with.
    if (!in.Bytes(record, sizeof record)) return false;
    std::memcpy(&progress.state, record + 0, 4);
    std::memcpy(&progress.level, record + 4, 4);
    std::memcpy(&progress.completedLevels, record + 8, 8);
    std::memcpy(&progress.unlockedLevels, record + 16, 8);
    progress.offered = record[24] != 0;
    std::memcpy(&progress.completions, record + 25, 4);
    progress.isNew = record[29] != 0;
    progress.completionsInitialized = record[30] != 0;
    progress.allLevelsDone = record[31] != 0;
    return true;
}

Quest::Progress Quest::GetProgress() const {
    return {state,       level, completedLevels,        unlockedLevels, offered,
            completions, isNew, completionsInitialized, allLevelsDone};
}

bool Quest::AcceptsProgress(const Progress& progress) const {
    // The upper bound is numLevels, so a quest of three levels accepts 0 to 2. Levels outside that
    // range would also give LevelBit a wrong shift.
    return progress.state >= StateInactive && progress.state <= StateStopped &&
           progress.level >= 0 && progress.level < numLevels;
}

void Quest::ApplyProgress(const Progress& progress) {
    state = progress.state;
    level = progress.level;
    completedLevels = progress.completedLevels;
    unlockedLevels = progress.unlockedLevels;
    offered = progress.offered;
    // This flag is not in the record: a saved offer sets it, and nothing here clears it.
    unlocked = unlocked || offered;
    completions = progress.completions;
    isNew = progress.isNew;
    completionsInitialized = progress.completionsInitialized;
    allLevelsDone = progress.allLevelsDone;
    // A restored quest that is not running must not remain the main quest, or CanStart would go on
    // refusing every quest.
    if (runningMainQuest == this && state != StateRunning) runningMainQuest = nullptr;
    // Level 0 stays open even if the record's mask lacks its bit.
    unlockedLevels |= LevelBit(0);
}

void Quest::WriteProgress(WritableStream& stream) const {
    WriteProgressRecord(stream, GetProgress());
}

bool Quest::ReadProgress(DataReader& in) {
    Progress progress;
    if (!ReadProgressRecord(in, progress)) return false;
    // The record is checked before any field is applied, so a refused one leaves the quest as it
    // was.
    if (!AcceptsProgress(progress))
        return in.Fail("quest progress with state %d and level %d of %d", progress.state,
                       progress.level, numLevels);
    ApplyProgress(progress);
    return true;
}

// Text 0 without a linker.
int32_t Quest::LinkerNameText() const {
    return linker ? linker->nameTextID : 0;
}

void Quest::SetLinkerState(int32_t linkerState) {
    QuestLinker::SetState(linker, linkerState);
}

void Quest::ClearLocationQuestGiver() {
    if (IsLocationNpc()) {
        auto* npc = static_cast<Npc*>(location);
        // Enable of another quest may have taken over the character since, and that quest's link
        // must stay.
        if (npc->questGiver == this) npc->questGiver = nullptr;
    }
}

void Quest::CollectAllSteps(LevelScene& scene) {
    // Folders that are children of another are not used as starting points, since CollectInFolder
    // reaches them through their parent. This way outer quests collect before inner ones, whatever
    // the order of the scene's list.
    std::unordered_set<const LevelFolder*> subfolders;
    for (LevelFolder* folder : scene.folders)
        subfolders.insert(folder->folders.begin(), folder->folders.end());
    for (LevelFolder* folder : scene.folders)
        if (!subfolders.count(folder)) CollectInFolder(*folder);
}

void Quest::CollectSteps(const LevelFolder& folder) {
    // A folder that holds another quest is left alone together with everything below it, so that a
    // nested quest keeps its own steps.
    for (const Entity* object : folder.entities)
        if (object != this && IsQuest(object)) return;
    for (Entity* object : folder.entities) {
        if (!IsQuestStep(object)) continue;
        auto* step = static_cast<QuestStep*>(object);
        // The first quest to reach a step keeps it, so no step ends up in two lists.
        if (step->quest != nullptr) continue;
        step->quest = this;
        steps.push_back(step);
    }
    for (const LevelFolder* child : folder.folders) CollectSteps(*child);
}

// Writes a count, then a name and a flags byte for each object. The order carries no meaning,
// because LoadEnabledStates finds the objects by name.
void Quest::SaveEnabledStates(WritableStream& stream) {
    const uint32_t count = uint32_t(hiddenStateObjects.size());
    stream.Write(&count, sizeof count);
    for (const Entity* object : hiddenStateObjects) {
        WritePooledString(stream, object->GetName() ? *object->GetName() : PooledString::Empty);
        // An object that is not hidden but not available either is saved as not visible.
        const bool shown = !(object->GetFlags() & FlagHidden) && object->IsAvailable();
        const uint8_t flags =
            (object->IsEnabled() ? EnabledBit : uint8_t(0)) | (shown ? VisibleBit : uint8_t(0));
        stream.Write(&flags, sizeof flags);
    }
}

bool Quest::LoadEnabledStates(Stream& stream) {
    DataReader in(stream, "the hidden-state block");
    uint32_t count = 0;
    // A name and a flags byte.
    constexpr uint32_t MinRecordSize = 3;
    // The count is checked against the stream before it sizes the vector, so a damaged count
    // cannot ask for a huge allocation.
    if (!in.U32(count) || !in.CanHold(count, MinRecordSize, "hidden-state records")) return false;
    std::vector<std::pair<PooledString, uint8_t>> records(count);
    for (auto& [name, flags] : records)
        if (!in.Text(name) || !in.U8(flags)) return false;
    // Nothing is applied until all records have been read, so a block that is cut short changes no
    // object. A record whose name matches no object is skipped.
    for (const auto& [name, flags] : records)
        for (Entity* object : hiddenStateObjects)
            if (object->GetName() && *object->GetName() == name) {
                object->SetEnabled((flags & EnabledBit) != 0);
                object->SetVisible((flags & VisibleBit) != 0);
                break;
            }
    return true;
}

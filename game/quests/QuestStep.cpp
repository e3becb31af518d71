/*
 * Runs one step of a quest from inactive through active to done, with its counters, notices,
 * script events and saved record. Activate resets the counters and starts the quest, ModStepVar
 * then changes counters until a condition reports that it is done, and Reset or OnQuestFinished
 * makes the step inactive again. Steps enter the shared registry on construction, and the
 * objective reminder walks that registry. The lists, the quest and other steps refer to a step by
 * plain pointers, so the destructor has to take it out of each of them.
 */
#include "game/quests/QuestStep.h"

#include "engine/core/DataReader.h"
#include "engine/core/Log.h"
#include "engine/core/TextTable.h"
#include "engine/core/WritableStream.h"
#include "game/ai/paths/PolyLine.h"
#include "game/objects/MapRoutes.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestCounter.h"
#include "game/quests/QuestLinker.h"
#include "game/quests/QuestStepCollection.h"
#include "game/quests/QuestStepCondition.h"
#include "game/quests/QuestStepCounter.h"
#include "game/script/EntityScriptHooks.h"
#include "gui/HudNotificationQueue.h"
#include "world/World.h"

#include <algorithm>
#include <string>

namespace {

bool BoolOf(const Entity& owner, const char* key) {
    bool value = false;
    owner.GetBoolProperty(PooledString(key), value);
    return value;
}

Entity* LinkedObject(const Entity& owner, const char* key) {
    uint32_t id = 0;
    // Null when the property is missing; LoadProperties also gets null for prevQuestStep when the
    // object is of another class.
    return owner.GetLinkProperty(PooledString(key), id) ? FindLevelObject(id) : nullptr;
}

// Lets callers pass a game hook that may not be installed.
void Call(void (*hook)()) {
    if (hook) hook();
}

void PushObjective(int32_t textId) {
    if (HudNotificationQueue* notes = HudNotificationQueue::GetInstance())
        notes->PushId(HudNotificationQueue::Objective, textId, -1);
}

} // namespace

QuestStep::QuestStep(const LevelTypeDesc* typeRecord) : WorldObject(typeRecord) {
    registry.push_back(this);
}

QuestStep::~QuestStep() {
    std::erase(registry, this);
    std::erase(activeCollections, this);
    ForgetQuestCounterStep(this);
    // Any registered step may name this one as its predecessor, so all of them are checked.
    for (QuestStep* other : registry)
        if (other->prevQuestStep == this) other->prevQuestStep = nullptr;
    if (quest) {
        std::erase(quest->steps, this);
        if (quest->initialStep == this) quest->initialStep = nullptr;
        if (quest->currentStep == this) quest->currentStep = nullptr;
    }
    if (scriptHooks) scriptHooks->Clear();
}

const PooledString* QuestStep::GetTypeName() const {
    static const PooledString name("QuestStep");
    return &name;
}

void QuestStep::LoadProperties() {
    int32_t conditionType = -1;
    GetIntProperty(PooledString("conditionType"), conditionType);
    // Emptied first, so that loading the properties again does not add the conditions twice.
    conditions.clear();
    collection = nullptr;
    const std::string stepName = GetName() ? GetName()->c_str() : "";
    if (conditionType == ConditionSteps) {
        if (const EntityProperty* list = FindProperty("conditions"))
            for (uint32_t i = 0; i < list->GetCount(); ++i) {
                // A value that is no condition is left out, so every index names a condition.
                auto* condition = dynamic_cast<QuestStepCondition*>(list->GetObject(i));
                if (!condition) continue;
                // The prefix uses the index the condition is about to get, so it is built before
                // the push_back. If the first list entry of step "find" is no condition, the
                // second gets "find_condition_0".
                condition->LoadCounters(stepName + "_condition_" +
                                        std::to_string(conditions.size()));
                conditions.push_back(condition);
            }
    } else if (conditionType == CollectionSteps) {
        if (const EntityProperty* list = FindProperty("collections"))
            if (list->GetCount() > 0)
                collection = dynamic_cast<QuestStepCollection*>(list->GetObject(0));
        if (collection) collection->LoadProperties();
    }
    pathFinding = BoolOf(*this, "pathFinding");
    PooledString objective;
    GetStringProperty(PooledString("objectiveTextID"), objective);
    const TextTable* texts = TextTable::GetInstance();
    objectiveTextID = texts ? texts->GetIndexByName(objective) : -1;
    showInJournal = BoolOf(*this, "ShowObjetiveInQuestJournal");
    location = LinkedObject(*this, "location");
    prevQuestStep = dynamic_cast<QuestStep*>(LinkedObject(*this, "prevQuestStep"));
    showNotify = BoolOf(*this, "showNotify");
    World* world = World::GetInstance();
    scriptHooks = std::make_unique<EntityScriptHooks>(world ? world->GetLuaHost() : nullptr);
    scriptHooks->Bind(this);
    SetPruneProperties(false);
}

void QuestStep::Activate() {
    // A step that is active or done is left alone, so a repeated call neither loses its counts nor
    // repeats the notice.
    if (state != StateInactive) return;
    // Set before the quest and the scripts are called, so that a nested Activate of this step
    // returns at the check above.
    state = StateActive;
    if (pathFinding && location)
        if (MapRoutes* routes = MapRoutes::GetInstance())
            routes->SetRouteTarget(GetLocationPosition());
    for (QuestStepCondition* condition : conditions) condition->ResetCounters();
    if (collection) ActivateCollection();
    if (quest) quest->Start();
    if (scriptHooks) scriptHooks->Fire(OnEnableEvent);
    if (showNotify) PushObjective(objectiveTextID);
    // Restarts the wait, so that a reminder does not follow right behind the notice just pushed.
    UpdateObjectiveReminder(0, true);
}

void QuestStep::Reset() {
    state = StateInactive;
    for (QuestStepCondition* condition : conditions) condition->ResetCounters();
}

// The collection is left and its items are consumed before the reset, which readies the step for
// the quest's next repetition.
void QuestStep::OnQuestFinished() {
    if (collection) {
        LeaveCollections();
        collection->ConsumeItems();
    }
    Reset();
}

// Null for an index out of range, which ModStepVar and SetCounterValue ignore and GetCounter
// answers with 0.
QuestStepCondition* QuestStep::GetCondition(int32_t n) const {
    return n >= 0 && n < GetConditionCount() ? conditions[size_t(n)] : nullptr;
}

// Counts only while the quest is running. A step that is already done still takes changes, so its
// counters can go on moving.
void QuestStep::ModStepVar(int32_t n, int32_t c, int32_t delta) {
    QuestStepCondition* condition = GetCondition(n);
    if (condition && (state == StateActive || state == StateDone) && quest &&
        quest->state == Quest::StateRunning) {
        const bool done = condition->Modify(c, delta);
        if (scriptHooks) scriptHooks->Fire(OnStepVarModEvent);
        if (done) {
            // One condition reporting done finishes the step, even if it has others. The route is
            // cleared and the state changed only the first time, but the report event fires for
            // every later change that reports done as well. The state is set first, so that the
            // script finds the step done.
            if (state == StateActive) {
                if (pathFinding)
                    if (MapRoutes* routes = MapRoutes::GetInstance()) routes->ClearQuestRoute();
                state = StateDone;
            }
            if (scriptHooks) scriptHooks->Fire(OnReportEvent);
        }
    }
    // Stands after the state change, so that a save made here already includes it. It runs whether
    // or not a condition was changed.
    if (quest &&
        (quest->type == Quest::TypeByProximity || quest->type == Quest::TypeStepByProximity))
        SaveHiddenProgress(true);
}

void QuestStep::SaveHiddenProgress(bool withSaveFlag) {
    // While a main quest runs, only the hidden quests are saved and withSaveFlag has no effect.
    if (Quest::runningMainQuest)
        Call(Quest::gameHooks.saveHiddenQuests);
    else
        Call(withSaveFlag ? Quest::gameHooks.requestProgressSave : Quest::gameHooks.requestSave);
}

void QuestStep::SetCounterValue(int32_t n, int32_t c, int32_t value) {
    if (QuestStepCondition* condition = GetCondition(n)) condition->SetCounterValue(c, value);
}

int32_t QuestStep::GetCounter(int32_t n, int32_t c) const {
    const QuestStepCondition* condition = GetCondition(n);
    return condition ? condition->GetCounterValue(c) : 0;
}

Vec3 QuestStep::GetLocationPosition() const {
    // Without a location the step's own position serves.
    return PositionOf(location ? *location : static_cast<const Entity&>(*this));
}

void QuestStep::UpdateObjectiveReminder(int32_t ms, bool reset) {
    if (reset) {
        reminderTimer = 0;
        reminderIndex = 0;
        return;
    }
    const HudNotificationQueue* notes = HudNotificationQueue::GetInstance();
    // The timer stands still while a notice is current, so the interval counts only time without
    // one.
    if (notes && notes->GetCurrent()) return;
    // A negative step time counts as none, so the timer never runs backwards.
    reminderTimer += std::max(ms, 0);
    if (reminderTimer < ReminderIntervalMs) return;
    reminderTimer = 0;
    // Takes the active steps of offered quests in turn, one per interval. With two such steps,
    // index 0 shows the first and index 1 the second; index 2 finds none, so that interval passes
    // without a notice and the index returns to 0. The index counts matching steps, not registry
    // places, so a step that ends moves the later ones up.
    int32_t count = 0;
    for (const QuestStep* step : registry) {
        if (step->state != StateActive || !step->quest || step->quest->type != Quest::TypeOffered ||
            !step->showNotify)
            continue;
        if (count++ != reminderIndex) continue;
        PushObjective(step->objectiveTextID);
        reminderIndex += 1;
        return;
    }
    reminderIndex = 0;
}

// Empties the lists and the counter; no object is deleted here.
void QuestStep::ResetLists() {
    registry.clear();
    activeCollections.clear();
    ClearQuestCounter();
    Quest::quests.ClearAll();
    QuestLinker::linkers.ClearAll();
}

bool QuestStep::IsSaved() const {
    // Relies on the saved quest types being consecutive, with TypeOffered first and
    // TypeStepByProximity last.
    return quest && quest->type >= Quest::TypeOffered && quest->type <= Quest::TypeStepByProximity;
}

uint32_t QuestStep::RecordSize() const {
    uint32_t size = sizeof state;
    for (const QuestStepCondition* condition : conditions)
        size += uint32_t(condition->counters.size()) * QuestStepCounter::RecordSize;
    return size;
}

void QuestStep::LogState(const char* what) const {
    static const char* const Names[] = {"inactive", "active", "done"};
    const PooledString* name = GetName();
    // The range is checked before the array is indexed.
    LogPrintf("Quest step: %s \"%s\" %s", what, name ? name->c_str() : "",
              state >= StateInactive && state <= StateDone ? Names[state] : "?");
}

int QuestStep::Save(WritableStream& stream) {
    if (!IsSaved()) return 0;
    stream.Write(&state, sizeof state);
    for (QuestStepCondition* condition : conditions) condition->Save(stream);
    LogState("saved");
    return 1;
}

bool QuestStep::Load(Stream& stream) {
    if (!IsSaved()) return false;
    DataReader in(stream, "a quest step's progress");
    int32_t readState = 0;
    // The record has no count, so the step's own counters give it: conditions with 1 and 2
    // counters make 3 values. The vector also holds them back until the whole record has been
    // accepted, so a failure changes nothing.
    std::vector<int32_t> values((RecordSize() - sizeof state) / QuestStepCounter::RecordSize);
    if (!in.I32(readState)) return false;
    for (int32_t& value : values)
        if (!in.I32(value)) return false;
    if (readState < StateInactive || readState > StateDone)
        return in.Fail("a quest step in state %d", readState);
    // Set directly and not through Activate, so restoring starts no quest, fires no event, pushes
    // no notice and does not reset the counters.
    state = readState;
    size_t next = 0;
    // One running index crosses all conditions, in the order in which Save visits them.
    for (QuestStepCondition* condition : conditions)
        for (QuestStepCounter* counter : condition->counters) counter->SetValue(values[next++]);
    LogState("restored");
    return true;
}

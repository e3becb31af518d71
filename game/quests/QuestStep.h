#pragma once
// One objective of a quest (type "QuestStep"): either conditions made of counters that scripts
// change, or a collection of items the player must own. Activating a step starts its quest;
// completing its conditions or its collection marks it done and raises its script events, by
// which level scripts move a quest from step to step. Steps show their objective on the HUD when
// activated and in a periodic reminder, route the minimap to their location and feed the HUD's
// quest counter (QuestCounter.h). The quest whose folder holds a step becomes its quest.
//
// Every constructed step is in the step registry, in construction order; the activated
// collection steps are in a list of their own, most recently activated last. A step that goes
// leaves both, the quest counter and its quest.
#include "engine/core/Vec3.h"
#include "world/WorldObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class DataReader;
class EntityScriptHooks;
class ItemDef;
class Quest;
class QuestStepCollection;
class QuestStepCondition;
class PooledString;
class Stream;
class WritableStream;

class QuestStep : public WorldObject {
public:
    static constexpr int32_t StateInactive = 0;
    static constexpr int32_t StateActive = 1;
    static constexpr int32_t StateDone = 2;

    // "conditionType": conditions, a collection, anything else neither.
    static constexpr int32_t ConditionSteps = 0;
    static constexpr int32_t CollectionSteps = 1;

    // Script events the step raises.
    static constexpr int32_t OnEnableEvent = 13;
    static constexpr int32_t OnStepVarModEvent = 15;
    static constexpr int32_t OnReportEvent = 16;

    // An objective reminder follows this much frame time without notifications.
    static constexpr int32_t ReminderIntervalMs = 25000;
    // The tracking event of a wanted item that was added.
    static constexpr int32_t WantedItemEvent = 14539;

    explicit QuestStep(const LevelTypeDesc* typeRecord = nullptr);
    ~QuestStep() override;

    int GetTypeIndex() const override { return typeIndex; }
    const PooledString* GetTypeName() const override;
    // The step's keys; the entity's own properties are not loaded.
    void LoadProperties() override;
    // The state and every counter's value, for a step of a quest of type 0, 1 or 2: 1. Any
    // other step writes nothing: 0.
    int Save(WritableStream& stream) override;
    // The same record under the same condition; nothing changes when it is cut short or holds
    // a state outside 0..2.
    bool Load(Stream& stream) override;
    // A log line of the step's name and state as it is saved or restored.
    void LogState(const char* what) const;

    // An inactive step becomes active: its counters reset, the route, the collection list, the
    // quest started, its OnEnable event and objective; nothing for any other step.
    void Activate();
    // Inactive, with every counter back at its initial value.
    void Reset();
    // Leaves the collection list and uses up the collection's items, then Reset.
    void OnQuestFinished();
    // A script's change of counter c of condition n, counted only while the quest runs.
    void ModStepVar(int32_t n, int32_t c, int32_t delta);
    // Sets the counter without checks or events; nothing for indices out of range.
    void SetCounterValue(int32_t n, int32_t c, int32_t value);
    // 0 for indices out of range.
    int32_t GetCounter(int32_t n, int32_t c) const;
    Vec3 GetLocationPosition() const;
    // Moves the step to the end of the active collection steps and updates the progress.
    void ActivateCollection();
    // The linker's progress from the collection; nothing without a linker or collection.
    static void UpdateCollectionProgress(QuestStep& step);
    // Whether the collection of some active collection step lists the item.
    static bool IsItemWanted(const ItemDef* item);
    // After an item was added (null: a check of every collection against the inventory).
    static void CheckCollections(const ItemDef* item);
    // After an item was removed: a done step whose collection is incomplete again is active
    // again, and the steps that follow it are reset.
    static void RecheckCollections();
    // Per logic step; with reset the reminder starts over from the first step.
    static void UpdateObjectiveReminder(int32_t ms, bool reset);
    // Empties the process-wide lists of steps, quests and quest linkers before a level loads.
    static void ResetLists();
    // The active collection steps by name; loading re-activates them and re-checks every
    // collection. A cut or damaged list changes nothing.
    static void SaveActiveSteps(WritableStream& stream);
    static bool LoadActiveSteps(Stream& stream);
    // The two halves of LoadActiveSteps, for a block checked whole before any part applies.
    static bool ReadActiveStepNames(DataReader& in, std::vector<PooledString>& names);
    static void ActivateNamedSteps(const std::vector<PooledString>& names);
    // The condition n, or null.
    QuestStepCondition* GetCondition(int32_t n) const;
    int32_t GetConditionCount() const { return int32_t(conditions.size()); }
    // The bytes of the step's own save record.
    uint32_t RecordSize() const;
    // Whether the step writes a record: it has a quest of type 0, 1 or 2.
    bool IsSaved() const;

    static const std::vector<QuestStep*>& Registry() { return registry; }
    static const std::vector<QuestStep*>& ActiveCollectionSteps() { return activeCollections; }

    int32_t objectiveTextID = -1;
    std::vector<QuestStepCondition*> conditions; // not owned
    QuestStepCollection* collection = nullptr;   // not owned
    Entity* location = nullptr;
    std::unique_ptr<EntityScriptHooks> scriptHooks;
    int32_t state = StateInactive;
    Quest* quest = nullptr;
    bool pathFinding = false;
    QuestStep* prevQuestStep = nullptr;
    bool showNotify = false;
    bool showInJournal = false;

    static inline int32_t typeIndex = 0;

private:
    // The step with a quest of type 1 or 2 asks for its save: the progress save when no main
    // quest runs (with or without its save flag), otherwise save_hiddenquests now.
    static void SaveHiddenProgress(bool withSaveFlag);
    void LeaveCollections();

    static inline std::vector<QuestStep*> registry;
    static inline std::vector<QuestStep*> activeCollections;
    static inline int32_t reminderTimer = 0;
    static inline int32_t reminderIndex = 0;
};

#pragma once
// One condition of a quest step (type "QuestStepCondition"): the counters of its "counters"
// property, satisfied together when every counter compares true. Conditions are embedded objects
// of their step's "conditions" property and belong to the level; the counters belong to the
// condition's property.
#include "engine/core/PooledString.h"
#include "world/WorldObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class EntityScriptHooks;
class QuestStepCounter;
class Stream;
class WritableStream;

class QuestStepCondition : public WorldObject {
public:
    static constexpr int32_t OnConditionSuccessEvent = 17;
    static constexpr const char* CountingSound = "sfx_ui_quest_counter_counting";
    static constexpr const char* FinishSound = "sfx_ui_quest_counter_finish";

    explicit QuestStepCondition(const LevelTypeDesc* typeRecord = nullptr);
    ~QuestStepCondition() override;

    const PooledString* GetTypeName() const override;
    // Every counter's value in order; 1.
    int Save(WritableStream& stream) override;
    // Every counter's value in order; nothing changes when the record is cut short.
    bool Load(Stream& stream) override;

    // Names the condition, reads its counters and binds its script events; the step calls it.
    void LoadCounters(const std::string& name);
    // Adds delta to counter c and tells whether every counter is now satisfied; false and
    // nothing changed for an index outside the counters.
    bool Modify(int32_t c, int32_t delta);
    void ResetCounters();
    void SetCounterValue(int32_t c, int32_t v);
    // 0 for an index outside the counters.
    int32_t GetCounterValue(int32_t c) const;
    int32_t GetCounterTarget(int32_t c) const;
    int32_t GetCounterCount() const { return int32_t(counters.size()); }
    QuestStepCounter* GetCounter(int32_t c) const;
    EntityScriptHooks* GetScriptHooks() const { return scriptHooks.get(); }

    std::vector<QuestStepCounter*> counters; // not owned
    std::unique_ptr<EntityScriptHooks> scriptHooks;
    PooledString conditionName;
};

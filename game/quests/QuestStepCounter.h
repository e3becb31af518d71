#pragma once
// One counter of a step condition (type "QuestStepCounter"): a value that scripts change through
// the step and a comparison of it against a success value. Counters are embedded objects of
// their condition's "counters" property and belong to the level.
#include "world/WorldObject.h"

#include <cstdint>

class Stream;
class WritableStream;

class QuestStepCounter : public WorldObject {
public:
    // Comparison kinds of IsSatisfied: value against successValue.
    enum Comparison : int32_t {
        Equal = 0,
        NotEqual = 1,
        Greater = 2,
        GreaterOrEqual = 3,
        Less = 4,
        LessOrEqual = 5,
    };
    // The save record: the value.
    static constexpr uint32_t RecordSize = 4;

    explicit QuestStepCounter(const LevelTypeDesc* typeRecord = nullptr)
        : WorldObject(typeRecord) {}

    const PooledString* GetTypeName() const override;
    // "initialValue", "condition", "successValue" and "icon"; the value starts at initialValue.
    void LoadProperties() override;
    // The value; 1.
    int Save(WritableStream& stream) override;
    // False, and the value kept, when the record is cut short.
    bool Load(Stream& stream) override;

    // Adds delta (wrapping as 32-bit integers do) and tells whether the counter is satisfied.
    bool Add(int32_t delta);
    void SetValue(int32_t v) { value = v; }
    void ResetValue() { value = initialValue; }
    // A comparison kind outside 0..5 is never satisfied.
    bool IsSatisfied() const;

    int32_t initialValue = 0;
    int32_t value = 0;
    int32_t successValue = 0;
    int32_t condition = Equal;
    // For the interface; the quests never read it.
    int32_t icon = 0;
};

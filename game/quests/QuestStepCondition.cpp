/*
 * Treats a set of counters as one condition that holds only when all of them do. LoadCounters
 * comes first, since it fills the counter list and binds the script events. Modify then changes
 * one counter, tests them all and plays a sound, raising the success event when they all hold.
 * Resetting, setting and restoring go straight to the counters, with no sound or event raised
 * here.
 */
#include "game/quests/QuestStepCondition.h"

#include "engine/core/DataReader.h"
#include "engine/core/WritableStream.h"
#include "game/quests/QuestStepCounter.h"
#include "game/script/EntityScriptHooks.h"
#include "sound/SoundManager.h"
#include "world/World.h"

namespace {

void PlayUiSound(const char* label) {
    if (SoundManager* sounds = SoundManager::GetInstance()) sounds->PlaySound(label, 0, 0, 0);
}

} // namespace

QuestStepCondition::QuestStepCondition(const LevelTypeDesc* typeRecord) : WorldObject(typeRecord) {}

QuestStepCondition::~QuestStepCondition() {
    if (scriptHooks) scriptHooks->Clear();
    // The name points at this object's own member, which is destroyed before the base class part,
    // so the base must not be left holding it. A name set from elsewhere is kept.
    if (GetName() == &conditionName) SetName(nullptr);
}

const PooledString* QuestStepCondition::GetTypeName() const {
    static const PooledString name("QuestStepCondition");
    return &name;
}

void QuestStepCondition::LoadCounters(const std::string& name) {
    conditionName = PooledString(name.c_str());
    SetName(&conditionName);
    counters.clear();
    if (const EntityProperty* list = FindProperty("counters"))
        for (uint32_t i = 0; i < list->GetCount(); ++i) {
            // A value that is no counter is left out, so every index names a counter.
            auto* counter = dynamic_cast<QuestStepCounter*>(list->GetObject(i));
            // From a list of counter, other object, counter, the second counter gets index 1, not
            // 2.
            if (!counter) continue;
            counter->LoadProperties();
            counters.push_back(counter);
        }
    World* world = World::GetInstance();
    scriptHooks = std::make_unique<EntityScriptHooks>(world ? world->GetLuaHost() : nullptr);
    scriptHooks->Bind(this);
    // The counters belong to the property they were read from, so pruning it would leave the list
    // pointing at freed objects.
    SetPruneProperties(false);
}

QuestStepCounter* QuestStepCondition::GetCounter(int32_t c) const {
    return c >= 0 && c < GetCounterCount() ? counters[size_t(c)] : nullptr;
}

bool QuestStepCondition::Modify(int32_t c, int32_t delta) {
    QuestStepCounter* changed = GetCounter(c);
    if (!changed) return false;
    changed->Add(delta);
    bool all = true;
    // With targets of at least 3 and at least 1 and values 2 and 1, adding 1 to the first counter
    // succeeds. A later change that keeps both satisfied succeeds again, event included.
    for (const QuestStepCounter* counter : counters) all = counter->IsSatisfied() && all;
    if (!all) {
        PlayUiSound(CountingSound);
        return false;
    }
    PlayUiSound(FinishSound);
    if (scriptHooks) scriptHooks->Fire(OnConditionSuccessEvent);
    return true;
}

void QuestStepCondition::ResetCounters() {
    for (QuestStepCounter* counter : counters) counter->ResetValue();
}

void QuestStepCondition::SetCounterValue(int32_t c, int32_t v) {
    if (QuestStepCounter* counter = GetCounter(c)) counter->SetValue(v);
}

int32_t QuestStepCondition::GetCounterValue(int32_t c) const {
    const QuestStepCounter* counter = GetCounter(c);
    return counter ? counter->value : 0;
}

int32_t QuestStepCondition::GetCounterTarget(int32_t c) const {
    const QuestStepCounter* counter = GetCounter(c);
    return counter ? counter->successValue : 0;
}

int QuestStepCondition::Save(WritableStream& stream) {
    for (QuestStepCounter* counter : counters) counter->Save(stream);
    return 1;
}

bool QuestStepCondition::Load(Stream& stream) {
    DataReader in(stream, "a quest condition's counters");
    // The record holds no count, so it must be read with as many counters, in the same order, as
    // when it was saved. The values wait here until the last one is read.
    std::vector<int32_t> values(counters.size());
    if (!in.CanHold(uint32_t(values.size()), QuestStepCounter::RecordSize, "counter values"))
        return false;
    for (int32_t& v : values)
        if (!in.I32(v)) return false;
    for (size_t i = 0; i < values.size(); ++i) counters[i]->SetValue(values[i]);
    return true;
}

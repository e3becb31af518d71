/*
 * Keeps one number and compares it with a target by a rule from the level data. Loading the
 * properties sets the starting value, Add moves it, and IsSatisfied works out the answer from the
 * current value each time.
 */
#include "game/quests/QuestStepCounter.h"

#include "engine/core/DataReader.h"
#include "engine/core/PooledString.h"
#include "engine/core/WritableStream.h"

const PooledString* QuestStepCounter::GetTypeName() const {
    static const PooledString name("QuestStepCounter");
    return &name;
}

void QuestStepCounter::LoadProperties() {
    static const PooledString initialKey("initialValue"), conditionKey("condition"),
        successKey("successValue"), iconKey("icon");
    GetIntProperty(initialKey, initialValue);
    GetIntProperty(conditionKey, condition);
    GetIntProperty(successKey, successValue);
    GetIntProperty(iconKey, icon);
    value = initialValue;
}

int QuestStepCounter::Save(WritableStream& stream) {
    stream.Write(&value, sizeof value);
    return 1;
}

bool QuestStepCounter::Load(Stream& stream) {
    DataReader in(stream, "a quest counter's value");
    // Read into a local first, so a failed read leaves the old value in place.
    int32_t read = 0;
    if (!in.I32(read)) return false;
    value = read;
    return true;
}

// For example 2147483647 plus 1 gives -2147483648, which can turn a satisfied GreaterOrEqual
// false.
bool QuestStepCounter::Add(int32_t delta) {
    // Scripts may push a counter past the 32-bit range: it wraps instead of overflowing.
    value = int32_t(uint32_t(value) + uint32_t(delta));
    return IsSatisfied();
}

bool QuestStepCounter::IsSatisfied() const {
    switch (condition) {
    case Equal:
        return value == successValue;
    case NotEqual:
        return value != successValue;
    case Greater:
        return value > successValue;
    case GreaterOrEqual:
        return value >= successValue;
    case Less:
        return value < successValue;
    case LessOrEqual:
        return value <= successValue;
    // A rule outside the six never holds, so a condition with such a counter cannot succeed.
    default:
        return false;
    }
}

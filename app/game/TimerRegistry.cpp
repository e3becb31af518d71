#include "app/game/TimerRegistry.h"

#include "engine/core/DataReader.h"
#include "engine/core/Stream.h"
#include "engine/core/StreamValues.h"
#include "engine/core/WritableStream.h"

NamedTimer* TimerRegistry::Find(const std::string& name) const {
    auto found = timers.find(name);
    return found == timers.end() ? nullptr : found->second.get();
}

NamedTimer* TimerRegistry::GetOrCreate(const std::string& name) {
    auto [it, inserted] = timers.try_emplace(name);
    if (inserted) it->second = std::make_unique<NamedTimer>(name);
    return it->second.get();
}

int TimerRegistry::Remove(const std::string& name) {
    return timers.erase(name) ? 1 : 0;
}

void TimerRegistry::Save(WritableStream& stream) const {
    // A name longer than its 16-bit length can say would leave its record without a name and
    // shift every record after it; such a timer is not stored.
    auto storable = [](const std::string& name) { return name.size() <= 65535; };
    int32_t count = 0;
    for (const auto& [name, timer] : timers)
        if (storable(name)) ++count;
    WriteInt32(stream, count);
    for (const auto& [name, timer] : timers)
        if (storable(name)) timer->Save(stream);
}

void TimerRegistry::Load(Stream& stream) {
    DataReader in(stream, "the timers");
    int32_t count = 0;
    // An empty block holds no timers; that is no damage.
    if (in.Remaining() == 0 || !in.I32(count)) return;
    // The count is not trusted: reading stops at the first record the data does not hold.
    for (int32_t i = 0; i < count; ++i) {
        auto timer = std::make_unique<NamedTimer>();
        if (!timer->Load(in)) break;
        const std::string name = timer->GetName();
        timers.try_emplace(name, std::move(timer));
    }
}

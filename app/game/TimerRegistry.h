#pragma once
// Owns every named timer by name and stores them in the tracking save.
#include "app/game/NamedTimer.h"
#include "engine/core/InstanceHolder.h"

#include <map>
#include <memory>
#include <string>

class Stream;
class WritableStream;

class TimerRegistry : public InstanceHolder<TimerRegistry> {
public:
    TimerRegistry() = default;
    TimerRegistry(const TimerRegistry&) = delete;
    TimerRegistry& operator=(const TimerRegistry&) = delete;

    NamedTimer* Find(const std::string& name) const;
    NamedTimer* GetOrCreate(const std::string& name);
    int Remove(const std::string& name);

    // A count, then each timer in ascending name order.
    void Save(WritableStream& stream) const;
    // Adds the stored timers whose names are not present yet; stops at the end of the data.
    void Load(Stream& stream);

    size_t GetCount() const { return timers.size(); }

private:
    std::map<std::string, std::unique_ptr<NamedTimer>> timers;
};

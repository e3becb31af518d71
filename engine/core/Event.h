#pragma once
// The base of every game event: an object that names its kind by an integer type id. Events
// are always held by shared pointers; the last owner deletes the event.
#include <cstdint>
#include <memory>

namespace game::common {

class Event {
public:
    virtual ~Event() = default;
    virtual int32_t GetTypeId() const = 0;
};

using EventPtr = std::shared_ptr<Event>;

} // namespace game::common

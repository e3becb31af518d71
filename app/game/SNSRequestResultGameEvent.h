#pragma once
// The game event that reports how a social-network request the game waits for ended: 201 a
// Facebook name, 202 a QVLive login, 203 a QVLive post to the wall. The sharing manager, below
// the game, hands its results to DispatchSNSResult, which makes the event.
#include "engine/core/Event.h"
#include "social/sharing/SNSResultEvents.h"

namespace game::sns {

template <int32_t N>
class SNSRequestResultGameEvent : public game::common::Event {
public:
    static constexpr int32_t TypeId = N;
    explicit SNSRequestResultGameEvent(bool success) : success(success) {}
    int32_t GetTypeId() const override { return N; }
    bool GetSuccess() const { return success; }

private:
    bool success;
};

// The sharing manager's result hook: dispatches the event of the id through the manager (an id
// without an event is ignored).
void DispatchSNSResult(EventManager& events, int32_t eventId, bool success);

} // namespace game::sns

#pragma once
// The game event that reports how a social-network request the game waits for ended: 201 a
// Facebook name, 202 a QVLive login, 203 a QVLive post to the wall.
#include "app/game/Event.h"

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

inline constexpr int32_t SNSNameEvent = 201;
inline constexpr int32_t SNSQVLiveLoginEvent = 202;
inline constexpr int32_t SNSQVLivePostEvent = 203;

} // namespace game::sns

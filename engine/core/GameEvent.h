#pragma once
// An event without payload whose type id is N.
#include "engine/core/Event.h"

namespace game::common {

template <int32_t N>
class GameEvent : public Event {
public:
    static constexpr int32_t TypeId = N;
    int32_t GetTypeId() const override { return N; }
};

} // namespace game::common

#pragma once
// A procedural quest opportunity (type "procQuest"). The quest types share timers that the
// World advances by the step time.
#include "world/WorldObject.h"

#include <array>
#include <cstdint>

class ProcQuest : public WorldObject {
public:
    static constexpr size_t QuestTypeCount = 6;

    explicit ProcQuest(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}

    static void AdvanceTimers(uint32_t stepMs) {
        for (uint32_t& timer : typeTimersMs) timer += stepMs;
    }
    static inline std::array<uint32_t, QuestTypeCount> typeTimersMs{};
};

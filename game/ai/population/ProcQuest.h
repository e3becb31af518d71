#pragma once
// A procedural quest opportunity (type "procQuest"): a zone around the object in which its
// quest may set up an ambush while the zone's conditions hold. The quest types share timers
// that the World advances by the step time.
#include "engine/core/Vec3.h"
#include "world/WorldObject.h"

#include <array>
#include <cstdint>

class Quest;

class ProcQuest : public WorldObject {
public:
    static constexpr size_t QuestTypeCount = 6;
    // The conditions must hold this long before a tick is drawn.
    static constexpr int32_t CheckIntervalMs = 2000;
    static constexpr int32_t TickDrawRange = 30;

    explicit ProcQuest(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}

    // "Quest" (the linked quest, told its area) and "distance".
    void LoadProperties() override;
    // Joins the World's update list.
    void FinishInit() override;
    // Adds the step to the waiting time; while no ambush is current, the quest may trigger one.
    void Update(uint32_t elapsedMs) override;

    // Whether p lies within distance of the object.
    bool IsInside(const Vec3& p) const;
    // Whether the zone's trigger conditions hold; an empty list holds.
    bool EvaluateConditions() const { return true; }
    // Adds the frame time; past CheckIntervalMs it restarts and answers a random draw.
    bool CheckTick();
    // A random point between 1 and distance around the object (the zone has no outline).
    Vec3 RandomPointNear(const Vec3& reference) const;
    // The quest of opportunity kind type has just started.
    void OnQuestStarted(int32_t type);

    Quest* quest = nullptr;
    float distance = 0.0f;
    int32_t waitingTimeMs = 0;
    int32_t checkTimerMs = 0;

    static void AdvanceTimers(uint32_t stepMs) {
        for (uint32_t& timer : typeTimersMs) timer += stepMs;
    }
    static inline std::array<uint32_t, QuestTypeCount> typeTimersMs{};
    static inline std::array<int32_t, QuestTypeCount> typeStarts{};
    static inline int32_t totalStarts = 0;
};

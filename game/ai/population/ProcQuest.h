#pragma once
// A quest opportunity (type "procQuest"): a zone in which its quest may start by itself while
// the player passes through and the opportunity's conditions hold. The zone is the closed chain
// of points the object hangs off, an open path of such points, or a radius around the object.
// The opportunity types share timers and start counts that the World advances by the step time.
#include "engine/core/Vec3.h"
#include "game/ai/paths/PolyLine.h"

#include <array>
#include <cstdint>
#include <vector>

class Quest;

class ProcQuest : public PolyLine {
public:
    static constexpr size_t QuestTypeCount = 6;
    // The conditions must hold this long before a tick is drawn.
    static constexpr int32_t CheckIntervalMs = 2000;
    static constexpr int32_t TickDrawRange = 30;

    // The condition codes.
    enum ConditionCode : int32_t {
        TypeTimerAtLeast = 0,   // the type timer of questType has reached time
        OtherStartsAtLeast = 1, // the starts of the other types have reached count
        WaitedAtLeast = 2,      // this opportunity has waited time
        PlayerRides = 3,
        PlayerWalks = 4,
        NoRouteTarget = 5, // the minimap has no route target
    };
    // One entry of "conditions": operator 0 starts a new group, any other joins the current one.
    struct Condition {
        int32_t op = 0;
        int32_t code = 0;
        int32_t questType = 0;
        int32_t time = 0;
        int32_t count = 0;
    };

    // Constructing an opportunity (reading a level) resets the class-wide timers and counts.
    explicit ProcQuest(const LevelTypeDesc* typeRecord = nullptr);

    // The chain, "Quest" (the linked quest, told its opportunity), "distance" and "conditions".
    void LoadProperties() override;
    // Builds the zone, grounds the object and joins the World's update list.
    void FinishInit() override;
    // Adds the step to the waiting time; while no opportunity quest is pending, the quest may
    // start.
    void Update(uint32_t elapsedMs) override;
    const PooledString* GetTypeName() const override;

    // The zone test: the closed outline, within distance of the open path's segments, or within
    // distance of the object.
    bool IsInside(const Vec3& p) const;
    // Whether every condition of at least one group holds; an empty list holds.
    bool EvaluateConditions() const;
    bool Holds(const Condition& condition) const;
    // Adds the step time; past CheckIntervalMs it restarts and answers a random draw.
    bool CheckTick();
    // A random point between 1 and distance around the reference (closed zone) or the object.
    Vec3 RandomPointNear(const Vec3& reference) const;
    // The quest of opportunity type `type` has just started; a type outside 0 to 5 counts
    // nothing.
    void OnQuestStarted(int32_t type);

    Quest* quest = nullptr;
    float distance = 0.0f;
    std::vector<Condition> conditions;
    bool openPath = false;
    std::vector<Vec3> outline;
    int32_t waitingTimeMs = 0;
    int32_t checkTimerMs = 0;

    static void AdvanceTimers(uint32_t stepMs) {
        for (uint32_t& timer : typeTimersMs) timer += stepMs;
    }
    static inline std::array<uint32_t, QuestTypeCount> typeTimersMs{};
    static inline std::array<int32_t, QuestTypeCount> typeStarts{};
    static inline int32_t totalStarts = 0;

private:
    void BuildZone();
    void GroundPosition();
};

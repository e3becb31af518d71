#pragma once
// A place the procedural taxi travellers go to (type "ProcTaxiDestination"), tied to the road
// network by its first linked point. On a random timer it sends a group of travellers to
// another destination, preferring those where few travellers park. Every destination is in the
// process-wide registry from construction.
#include "engine/core/Vec3.h"
#include "game/ai/paths/PolyLine.h"
#include "game/ai/population/ProcTaxiDestinationGroup.h"
#include "world/ClassWideList.h"

#include <cstdint>
#include <vector>

class ProcTaxiDestination : public PolyLine {
public:
    // A destination is preferred with at most this many users when picked as a goal, and
    // below this many when picked as a quest place.
    static constexpr int32_t PreferredUsersAsGoal = 1;
    static constexpr int32_t PreferredUsersAsPlace = 2;
    // Draws before the last destination drawn is taken.
    static constexpr int32_t MaxPickDraws = 10;
    // The delay between two sends never comes out below this.
    static constexpr int32_t MinimumDelayMs = 1;

    using Pair = ProcTaxiDestinationGroup::Pair;
    struct GroupRecord {
        int32_t minimumSize = 0;
        int32_t maximumSize = 0;
        std::vector<Pair> pairs;
    };

    explicit ProcTaxiDestination(const LevelTypeDesc* typeRecord = nullptr) : PolyLine(typeRecord) {
        registry.Add(this);
    }
    ~ProcTaxiDestination() override { registry.Remove(this); }

    void LoadProperties() override;
    // The send step; runs only through UpdateAll.
    void Update(uint32_t elapsedMs) override;
    const PooledString* GetTypeName() const override;

    // A new delay in [GroupSpawnTimerMin, GroupSpawnTimerMax), at least MinimumDelayMs.
    void RestartTimer();
    // Another destination for travellers from from; null with fewer than two destinations.
    static ProcTaxiDestination* PickOther(const ProcTaxiDestination* from);
    // A random destination, preferring few users, and its position; null, leaving position,
    // when there is none.
    static ProcTaxiDestination* PickRandom(Vec3& position);
    // Every destination's send step, in registry order.
    static void UpdateAll(int32_t elapsedMs);
    // Empties the registry; how many it held.
    static int32_t ClearRegistry();
    static inline ClassWideList<ProcTaxiDestination> registry;

    int32_t groupSpawnTimerMin = 0;
    int32_t groupSpawnTimerMax = 0;
    int32_t parkingIdleAi = 0;
    std::vector<GroupRecord> groupRecords;
    int32_t delayMs = MinimumDelayMs;
    int32_t elapsedMs = 0;
    // The NPCs and vehicles that belong to the destination now.
    int32_t userCount = 0;

private:
    // Whether a group may leave from point now: out of view or far enough from the player.
    static bool MaySendFrom(const Vec3& point);
    void Send(ProcTaxiDestination& target);
};

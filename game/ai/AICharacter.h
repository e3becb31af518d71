#pragma once
// The base of the characters the game drives (NPCs): the points they follow, the object told
// when they have followed them to the end, and the idle spot of a path network they hold.
#include "engine/core/Vec3.h"
#include "game/characters/Actor.h"

#include <cstdint>
#include <vector>

class PathWait;

class AICharacter : public Actor {
public:
    static constexpr int32_t AiStateIdle = 0;
    // The AI state of a character following points.
    static constexpr int32_t AiStateFollowPoints = 5;
    // The 1-based number of the first point steered to: the first point is where it stands.
    static constexpr int32_t FirstSteeredPoint = 2;

    explicit AICharacter(const LevelTypeDesc* typeRecord = nullptr)
        : Actor(typeRecord, Kind::Npc) {}

    // Frees the idle spot the character holds, when it holds one.
    void ReleaseWait();
    // Steers along a copy of points from the second one; owner handed them out.
    void SetPath(Entity* owner, const std::vector<Vec3>& points);
    // Follows points; target is told when the character has come to their end.
    void FollowPoints(Entity* target, const std::vector<Vec3>& points);
    // The character has come to the end of the points it follows: a route it follows fires its
    // "OnExit", and the character follows it no longer.
    void FinishFollowingPoints();

    // The entity the AI acts on; the value stored with it is cleared.
    void SetAiTarget(Entity* target) {
        aiTarget = target;
        aiTargetValue = 0;
    }
    // Attacks target; null returns the AI to idle.
    void AttackTarget(Entity* target);
    // The AI starts over from idle.
    void ResetAi() { aiState = AiStateIdle; }

    PathWait* activitySpot = nullptr;
    Entity* aiTarget = nullptr;
    int32_t aiTargetValue = 0;
    Entity* pathOwner = nullptr;
    Entity* followPointsTarget = nullptr;
    std::vector<Vec3> path;
    int32_t pathIndex = 0;
    int32_t aiState = 0;
};

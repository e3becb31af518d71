#pragma once
// A crowd of the locomotion fixture's NPCs wandering around their homes in the process's
// collision world: the crowd of the NPC movement benchmarks.
#include "tests/game/ai/AICharacterMoveNpc.h"

#include <memory>
#include <vector>

class WanderingCrowd {
public:
    // count NPCs, NPC i at home (i), wandering within patrolRadius of it.
    template <class Home>
    WanderingCrowd(const move_fixture::MoveMachine& machine, int count, Home home,
                   float patrolRadius) {
        for (int i = 0; i < count; ++i) {
            crowd.push_back(std::make_unique<move_fixture::MoveNpc>(machine));
            move_fixture::MoveNpc& npc = *crowd.back();
            const Vec3 at = home(i);
            npc.Place(at);
            npc.own.patrolRadius = patrolRadius;
            npc.goalKind = AICharacter::GoalWander;
            homes.push_back(at);
        }
    }
    // One frame of every NPC, each moving step units.
    void Step(float step) {
        for (auto& npc : crowd) npc->Frame(step);
    }
    // The share of the crowd more than a unit from home: it shows that the crowd wanders.
    double AwayShare() const {
        int away = 0;
        for (size_t i = 0; i < crowd.size(); ++i)
            away += move_fixture::HorizontalDistance(crowd[i]->Position(), homes[i]) > 1.0f;
        return crowd.empty() ? 0.0 : double(away) / double(crowd.size());
    }

private:
    std::vector<std::unique_ptr<move_fixture::MoveNpc>> crowd;
    std::vector<Vec3> homes;
};

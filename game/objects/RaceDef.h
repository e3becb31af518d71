#pragma once
// A race (type "RaceDef").
#include "world/WorldObject.h"

#include <cstdint>

class RaceDef : public WorldObject {
public:
    explicit RaceDef(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}

    int GetTypeIndex() const override { return typeIndex; }

    static inline int32_t typeIndex = 0;
    // Set while a race runs: the player does not shoot then.
    static inline bool raceRunning = false;
    // The race whose readouts the HUD shows; races come with their own code, so none is.
    static inline const RaceDef* shownRace = nullptr;
    bool countingDown = false;
    bool finished = false;
    // The HUD's readouts: the racers' names and the countdown, then the ranking.
    void DrawRacerNames() const {}
    void DrawCountdown() const {}
    void DrawRanking() const {}
};

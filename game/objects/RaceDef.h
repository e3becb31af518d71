#pragma once
// A race (type "RaceDef"): its circuit, which every racer gets a copy of as its path, the width
// of the circuit at each point, and the ranking of its racers.
#include "engine/core/Vec3.h"
#include "world/WorldObject.h"

#include <cstdint>
#include <limits>
#include <vector>

class RaceDef : public WorldObject {
public:
    explicit RaceDef(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}

    int GetTypeIndex() const override { return typeIndex; }

    // placing = the number of racers before racer in the ranking (the ranking's length when it
    // is not in it); at or beyond the player's placing it is one more and the racer is behind
    // the player (true).
    bool GetRacerPlace(const Entity* racer, int32_t& placing) const;
    const std::vector<Vec3>& GetPath() const { return circuit; }
    const std::vector<float>& GetPathWidths() const { return widths; }
    int32_t GetRacerCount() const { return int32_t(ranking.size()); }
    // Where place (0 first) stands: an arrival's position, the player's (true) or a running
    // racer's; the zero vector and false past the field.
    bool GetPlacePosition(uint32_t place, Vec3& out) const;

    static inline int32_t typeIndex = 0;
    // Set while a race runs: the player does not shoot then.
    static inline bool raceRunning = false;
    // The race whose readouts the HUD shows; races come with their own code, so none is.
    static inline const RaceDef* shownRace = nullptr;
    bool countingDown = false;
    // Set from the start until the race stops; the countdown is 0 once the racers set off.
    uint8_t isRunning = 0;
    int32_t countdownMs = 0;
    bool finished = false;
    // The HUD's readouts: the racers' names and the countdown, then the ranking.
    void DrawRacerNames() const {}
    void DrawCountdown() const {}
    void DrawRanking() const {}

    std::vector<Vec3> circuit;
    std::vector<float> widths;
    // The racers, leader first.
    std::vector<const Entity*> ranking;
    // The player's place in the ranking; none when the player does not race.
    int32_t playerPlacing = std::numeric_limits<int32_t>::max();
};

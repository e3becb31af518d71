#pragma once
// A race (type "RaceDef") that a level script starts: the player, riding, lines up on a start
// grid with a field of spawned riders, a countdown runs, and everybody rides the course laid
// along the path network from circuit point to circuit point. The race tracks the player's
// progress and the standings, fires the script's outcome, off-course, hit and kill events and
// hands the racer AI the course and the racers' places. A race saves nothing: a loaded game
// finds every race idle.
#include "engine/core/Vec3.h"
#include "world/WorldObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class Actor;
class AICharacter;
class Entity;
class EntityScriptHooks;
class NPCDef;
class Vehicle;
class VehicleDef;

// What the gameplay state provides: its tutorial mode and the screen fade. Unset hooks answer
// false and do nothing.
struct RaceGameHooks {
    bool (*isTutorial)() = nullptr;
    void (*startFade)(int32_t direction, int32_t durationMs, float value) = nullptr;
};

class RaceDef : public WorldObject {
public:
    // Script events.
    static constexpr int32_t OnStartEvent = 6;
    static constexpr int32_t OnExitEvent = 1;
    static constexpr int32_t OnExit2Event = 28;
    static constexpr int32_t OnWinEvent = 24;
    static constexpr int32_t OnLossEvent = 25;
    static constexpr int32_t OnRacerHitByPlayerEvent = 29;
    static constexpr int32_t OnRacerKillByPlayerEvent = 30;

    static constexpr int32_t CountdownMs = 4000;
    // Within 2 units along the course a point counts as passed.
    static constexpr float PassedSquared = 4.0f;
    // Consecutive course points this close on every axis are one.
    static constexpr float SamePointTolerance = 5e-5f;
    static constexpr uint32_t CourseRayMask = 0xF001;
    static constexpr uint32_t DefaultRayMask = 0x1FFF;
    // A racer's name is drawn again at most this often to differ from the others'.
    static constexpr int32_t MaxNameRerolls = 16;
    static constexpr int32_t FadeDirection = 1;
    static constexpr int32_t FadeMs = 1500;
    static constexpr float FadeValue = 1.0f;

    // One spawned racer: the rider and the mount it was spawned with, kept together so that
    // either's removal takes its own partner.
    struct Racer {
        AICharacter* rider = nullptr;
        Vehicle* mount = nullptr;
    };
    struct Templates {
        const NPCDef* driver = nullptr;
        const VehicleDef* mount = nullptr;
    };

    static inline RaceGameHooks gameHooks;

    explicit RaceDef(const LevelTypeDesc* typeRecord = nullptr);
    ~RaceDef() override;

    int GetTypeIndex() const override { return typeIndex; }
    const PooledString* GetTypeName() const override;
    // The circuit points, the members and the settings; no base reading (a race binds no clip
    // or parent).
    void LoadProperties() override;
    // Builds the course.
    void FinishInit() override;
    void Update(uint32_t elapsedMs) override;
    int Save(WritableStream&) override { return 0; }
    bool Load(Stream&) override { return true; }

    // Lines the field up and starts the countdown. A race still holding a field ends it first;
    // a course of fewer than two points starts nothing.
    void StartRace();
    // Back to idle: the field despawned, the player's controls on, the minimap's race route gone.
    void EndRace();
    void StopRace();

    // Damage and death reports of racers (a mount's death passes its rider).
    void NotifyRacerHit(const Entity* racer, const Entity* attacker);
    void RemoveRacer(const Entity* racer, const Entity* killer);
    // The race of which the character is a spawned racer, or the one whose racer rides the
    // vehicle; null for none.
    static RaceDef* FindRaceOf(const Entity* racerOrMount);
    // An object that leaves the level leaves every race's lists; a racer's partner stays in its
    // record, to be despawned with the field.
    static void ForgetObject(const Entity* leaving);

    // place = the racer's position among the running racers (their count when not listed),
    // one more at or beyond the player's rank; true when the racer is behind the player.
    bool GetRacerPlace(const Entity* racer, int32_t& place) const;
    const std::vector<Vec3>& GetPath() const { return path; }
    const std::vector<float>& GetPathWidths() const { return pathWidths; }
    int32_t GetRacerCount() const { return int32_t(runningRacers.size()); }
    // Where place (0 first) stands: an arrival's position, the player's (true) or a running
    // racer's; the zero vector and false past the field.
    bool GetPlacePosition(uint32_t place, Vec3& out) const;
    AICharacter* GetRunningRacer(size_t i) const {
        return i < runningRacers.size() ? runningRacers[i] : nullptr;
    }
    EntityScriptHooks* GetHooks() const { return hooks.get(); }

    // The HUD (RaceHud.cpp): name tags, the countdown and the standings list.
    void DrawRacerNames() const;
    void DrawCountdown() const;
    void DrawRanking() const;
    // The scaled, fading countdown figure; the gameplay state uses it for its own countdowns.
    static void DrawCountdownText(int32_t ms);

    // Builds the course from the circuit points (also for tests).
    void BuildCourse();
    // The squared distance along the course line from the player's foot point to course point
    // k - 1; the squared lateral distance when asked.
    float MeasurePlayerProgress(const Vec3& p, uint32_t k, float* lateral) const;
    // True when a ranks before b in the standings.
    static bool RanksAhead(const AICharacter* a, const AICharacter* b);

    static inline int32_t typeIndex = -1;
    // Set while a race runs: the player does not shoot then.
    static inline bool raceRunning = false;

    std::unique_ptr<EntityScriptHooks> hooks;
    // Racers on the course, in standings order after every racing step.
    std::vector<AICharacter*> runningRacers;
    // Everyone who reached the end of the course, in order: racers and the player.
    std::vector<Actor*> arrivals;
    Vec3 playerLastPosition;
    // The player heads for course point playerPathIndex - 1.
    uint32_t playerPathIndex = 0;
    // Racers counted ahead of the player.
    uint32_t playerRank = 0;
    int32_t countdownMs = 0;
    uint8_t isRunning = 0;
    std::vector<Entity*> circuitPoints;
    std::vector<Vec3> path;
    std::vector<float> pathWidths;
    std::vector<Templates> racerTemplates;
    std::vector<Racer> racers;
    int32_t minimumWinPosition = 1;
    // Read and kept; every race counts down.
    bool countdownProperty = false;
    float distanceTrigger0Sq = 0.0f;
    uint8_t trigger0Fired = 0;
    float distanceTrigger1Sq = 0.0f;
    uint8_t trigger1Fired = 0;

private:
    // Appends the point at the ground below it, with its x scale as the width; without ground a
    // route node keeps its own z, a circuit point gets 0.
    void AppendCoursePoint(const Entity* point, bool keepOwnZ);
    void WalkNetwork(const Entity* from, const Entity* to);
    void RemoveRepeatedPoints();
    void PlaceOnStartGrid();
    void StartRacers();
    void UpdatePlayerProgress(Actor& player);
    void DespawnRacers();
    bool IsTutorial() const;
    void Fire(int32_t event);
};

#pragma once
// An area that spawns non-player characters (type "NPCSpawnArea"): a box that, once started,
// brings characters into the level in batches chosen by the running quest's iteration, sends
// them along the routes its links begin, and counts them until they die, telling the scripts
// when it starts, when a batch is out and when it has run out. Every area is in the
// process-wide spawn-area list from construction.
#include "game/ai/paths/PolyLine.h"
#include "world/ClassWideList.h"

#include <cstdint>
#include <memory>
#include <vector>

class CollisionBody;
class EntityScriptHooks;
class NPCDef;
class Npc;
class VehicleDef;

class NPCSpawnArea : public PolyLine {
public:
    // Script events.
    static constexpr int32_t OnActivateEvent = 7;
    static constexpr int32_t OnEmptiedEvent = 21;
    static constexpr int32_t OnBatchEvent = 22;
    // The run states.
    static constexpr int32_t StateStart = 0;
    static constexpr int32_t StateSpawning = 1;
    static constexpr int32_t StateWaiting = 2;
    static constexpr int32_t StateRefill = 3;
    static constexpr int32_t StateBetweenBatches = 4;
    static constexpr int32_t StateDone = 5;
    // Map-marker kinds of the spawned characters.
    static constexpr int32_t NoMarker = -1;
    static constexpr int32_t MarkerPosition = 139;
    static constexpr int32_t MarkerInteract = 140;
    static constexpr int32_t MarkerDefault = 89;
    // Only this many links can be handed out: the taken set is one 32-bit word.
    static constexpr size_t MaxLinks = 32;
    // The most characters one iteration plans; rows past it are left out.
    static constexpr int32_t MaxSlots = 1024;
    static constexpr int32_t DieKind = 1;

    struct Row {
        const VehicleDef* vehicleDef = nullptr;
        const NPCDef* npcDef = nullptr;
        int32_t numNpcs = 0;
    };
    struct Batch {
        std::vector<Row> rows;
    };
    struct Iteration {
        int32_t customIndex = 0;
        std::vector<Batch> batches;
    };
    // A planned spawn: its batch and row, and the character once spawned (null when none or
    // released).
    struct Slot {
        int32_t batch = -1;
        int32_t row = -1;
        Npc* npc = nullptr;
    };

    explicit NPCSpawnArea(const LevelTypeDesc* typeRecord = nullptr);
    // The spawned characters belong to the World and stay; waypoints it occupies forget it.
    ~NPCSpawnArea() override;

    // The links, the settings, the box and the plan (its nested records are then freed), the
    // script hooks; joins the update list.
    void LoadProperties() override;
    // One logic step while enabled: the plan, the draining, or the touch test.
    void Update(uint32_t elapsedMs) override;
    int GetTypeIndex() const override { return typeIndex; }
    const PooledString* GetTypeName() const override;

    // Starts (active true: the quest's iteration is chosen, every tracked character goes to
    // the destroy queue), drains (false, reset false: OnEmptied once they are all down) or
    // stops at once (false, reset true: every tracked character is destroyed now).
    void SetActive(bool on, bool reset);
    // A waypoint that a character of this area started at is free again.
    void ReleaseWaypoint(int32_t waypointId);
    // Each tracked character leaves (destroyed now, or queued for the World to destroy).
    void ReleaseAll(bool destroyNow);
    // The script-kill flag on every tracked character still alive.
    void MarkSpawnedKilledByScript();
    // Deferred: each living tracked character dies at its next update; else they die now and
    // the area may start over.
    void KillSpawned(bool deferred);

    // The script functions on spawn areas.
    void StartSpawn();
    void StopSpawn();
    void PauseSpawn();
    void ResumeSpawn();
    int32_t GetSpawnBatchIndex() const { return active ? batchIndex : 0; }
    // The marker kind of later spawns by name ("position", "interact", else the default), or
    // none when switched off.
    void SetMarkerKind(bool on, const char* kindName);
    // The marker icon of a kind name: "position" or "interact" in any case, else the plain one.
    static int32_t MarkerIconOf(const char* kindName);
    // "Kill": the script-kill flag, then KillSpawned.
    void Kill(bool deferred);

    // Empties the list before a level loads.
    static void ClearAll() { spawnAreas.ClearAll(); }
    // Stops every area at once before the level state is saved or loaded.
    static void StopAll();
    // A character the World destroys leaves every area's slots.
    static void ForgetCharacter(const Entity* character);

    EntityScriptHooks* GetHooks() const { return hooks.get(); }
    const CollisionBody* GetBox() const { return box.get(); }
    const std::vector<Iteration>& GetIterations() const { return iterations; }
    const std::vector<Slot>& GetSlots() const { return slots; }
    // The characters tracked now, in slot order.
    std::vector<Npc*> GetTracked() const;

    // Settings.
    bool onTouch = false;
    bool randomBatch = false;
    int32_t delayInstance = 0;
    int32_t delayBatch = 0;
    int32_t minNpcs = 0;
    bool loopSpawn = false;
    int32_t initialLoopBatch = 0;
    bool outFrustum = false;
    bool skipFirstDelay = false;
    Vec3 size;

    // Run state.
    bool anyCustomIndex = false;
    int32_t planned = 0;
    int32_t spawned = 0;
    int32_t iterationIndex = -1;
    int32_t state = StateStart;
    int32_t batchIndex = 0;
    int32_t timer = 0;
    bool active = false;
    bool paused = false;
    bool firstPending = false;
    bool draining = false;
    bool finished = false;
    uint32_t takenLinks = 0;
    int32_t takenCount = 0;
    int32_t markerKind = NoMarker;

    static inline int32_t typeIndex = 0;
    static inline ClassWideList<NPCSpawnArea> spawnAreas;

private:
    void ReadPlan();
    void SelectIteration();
    // True when the plan is over.
    bool Step(int32_t dt);
    void PrepareBatches(int32_t first);
    void QueueBatch(int32_t batch);
    // True when every planned slot is spawned.
    bool SpawnStep(int32_t dt);
    bool IsOutOfView() const;
    Npc* SpawnRow(const Slot& slot);
    void SendOnRoute(Npc& npc);
    void Release(Npc& npc, bool destroyNow);
    void RemoveMarker(Npc& npc) const;
    bool AnyAlive() const;
    int32_t CountAlive() const;
    void Fire(int32_t event);

    std::vector<Iteration> iterations;
    std::vector<Slot> slots;
    std::unique_ptr<CollisionBody> box;
    std::unique_ptr<EntityScriptHooks> hooks;
};

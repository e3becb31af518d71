#pragma once
// The ambush of an ambush quest (type 3): while the player is near its procedural-quest area it
// spawns a victim, a desperate, a vehicle and attackers by the quest's opportunity kind, links
// their AI targets and starts the quest; each frame it checks who still lives until the ambush
// is won or failed. One ambush quest is current at a time.
#include "engine/core/Vec3.h"
#include "world/ClassWideList.h"

#include <array>
#include <cstdint>
#include <vector>

class Entity;
class Npc;
class ProcQuest;
class Vehicle;

// What an ambush needs of its quest: the quest's properties, state and state changes.
class AmbushQuest {
public:
    virtual ~AmbushQuest() = default;
    // The quest object whose properties name the roles.
    virtual const Entity& GetQuestObject() const = 0;
    virtual int32_t GetQuestState() const = 0;
    virtual int32_t GetOpportunityType() const = 0;
    virtual ProcQuest* GetProcQuest() const = 0;
    virtual Vec3 GetLocationPosition() const = 0;
    virtual void Enable() = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void Finish() = 0;
    // State 0, and the linker's state 0.
    virtual void Deactivate() = 0;
};

class QuestAmbush {
public:
    // What an opportunity kind sets up and what decides its end.
    struct Kind {
        bool victim;              // spawn a victim
        bool desperate;           // spawn a desperate
        bool vehicle;             // spawn a vehicle
        bool vehicleNearPlayer;   // the vehicle is placed near the player
        bool taxi;                // the victim travels to a taxi destination on a route
        bool randomAttackers;     // each attacker from its own random template
        bool oneTemplate;         // all attackers from one random template
        bool link;                // attackers and victim target each other
        bool victimTargetsPlayer; // the victim's AI target is the player
        bool victimMustLive;
        bool retargetVictim; // a victim without a live target takes the first live attacker
        bool desperateMustLive;
        bool vehicleMustLive;
        bool winOnArrival;     // won when the victim reaches the destination
        bool winWhenAllDead;   // won when every attacker is dead
        bool victimIsAttacker; // the victim counts among the attackers for winWhenAllDead
    };
    static constexpr int32_t KindCount = 6;
    static const std::array<Kind, KindCount> Kinds;
    // Null for a kind outside 0 .. KindCount - 1, which sets up and checks nothing.
    static const Kind* KindOf(int32_t opportunityType);

    // Squared distances: the player is near a quest without an area, and the victim has
    // arrived.
    static constexpr float NearDistanceSquared = 10000.0f;
    static constexpr float ArrivalDistanceSquared = 25.0f;
    // Placement around the location of a quest without an area.
    static constexpr float SpawnRadiusMin = 1.0f;
    static constexpr float SpawnRadiusMax = 15.0f;

    // The quest states the trigger accepts.
    static constexpr int32_t StateInactive = 0;
    static constexpr int32_t StateAvailable = 1;

    explicit QuestAmbush(AmbushQuest& owner) : quest(owner) { all.Add(this); }
    ~QuestAmbush();
    QuestAmbush(const QuestAmbush&) = delete;
    QuestAmbush& operator=(const QuestAmbush&) = delete;

    // Called by the owning area each frame: starts the ambush when the player is near, the
    // area's conditions hold and its tick is drawn. Only a quest that is inactive or available
    // triggers, and only while no ambush is current.
    void TryTriggerAmbush();
    void StartAmbush();
    // Each frame while the quest runs and is the current ambush quest.
    void UpdateAmbush();
    void WinAmbush();
    void FailAmbush();
    // Each frame while the current ambush quest does not run: once the player has left, the
    // quest is inactive again and the area may trigger it anew.
    void ReleaseAmbush();
    // The spawned NPCs are queued for destruction; the vehicle stays in the world.
    void ClearAmbush();
    // Null for a template that is no NPC definition.
    Npc* SpawnAmbushNpc(Entity* npcTemplate);
    // Null for a definition that is no vehicle definition.
    Vehicle* SpawnAmbushVehicle(Entity* definition, bool nearPlayer);
    bool IsPlayerNear() const;

    int32_t GetAttackerCount() const { return int32_t(attackers.size()); }
    // 0 when n is out of range or the attacker is gone.
    int32_t GetAttackerId(int32_t n) const;
    int32_t GetVictim() const;
    int32_t GetDesperate() const;
    int32_t GetVehicle() const;

    // An object that goes is no longer a role of this ambush.
    void Forget(const Entity* object);

    std::vector<Npc*> attackers;
    std::vector<Entity*> spawned;
    Npc* victim = nullptr;
    Npc* desperate = nullptr;
    Vehicle* vehicle = nullptr;
    bool routeSet = false;
    Vec3 destination;

    // The ambush (of the current ambush quest) that is set up or running; null when none.
    static inline QuestAmbush* current = nullptr;
    // Every ambush, which the World tells of the objects that go.
    static inline ClassWideList<QuestAmbush> all;

private:
    // Inactive or available, and no ambush current.
    bool CanTrigger() const;
    // Near the player in the area, else around the quest's location.
    Vec3 SpawnPoint() const;

    AmbushQuest& quest;
};

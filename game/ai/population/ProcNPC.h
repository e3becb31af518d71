#pragma once
// A population area (type "procNPC"): keeps a region inhabited by spawning one character of its
// entries at a time out of the player's sight while the player is inside, and removing them
// again once they have been out of view long and far enough (or, on an urban path network, once
// their walk is over). The area stands on its own outline (a collision mesh's boundary or a
// closed chain of points) or is tied to an urban network whose nodes are the spawn points.
#include "engine/core/Geometry.h"
#include "engine/core/PooledString.h"
#include "engine/core/Vec3.h"
#include "game/ai/paths/PolyLine.h"

#include <array>
#include <cstdint>
#include <vector>

class AICharacter;
class NPCDef;
class Npc;
class PathNetwork;
class PathNode;
class ProcNPCDef;

class ProcNPC : public PolyLine {
public:
    static constexpr int32_t SpawnIntervalMs = 4000;
    static constexpr size_t FrustumPlaneCount = 6;
    // A point counts as out of view beyond this distance outside one plane: a network node, and
    // an area point (raised by SpawnPointLift) by the larger margin.
    static constexpr float NodeViewMargin = 1.0f;
    static constexpr float AreaViewMargin = 2.0f;
    static constexpr float SpawnPointLift = 1.0f;
    // The live table's most slots: a larger "maxItems" is level data no area means, and would
    // reserve memory for nothing.
    static constexpr int32_t MaxLiveItems = 1024;
    // Draws of a walk's destination before the spawn gives up on a route.
    static constexpr int MaxDestinationDraws = 16;

    // A character this area spawned.
    struct Live {
        Npc* npc = nullptr;
        int32_t outOfViewMs = 0;
        ProcNPCDef* entry = nullptr;
    };
    using Frustum = std::array<Plane, FrustumPlaneCount>;

    explicit ProcNPC(const LevelTypeDesc* typeRecord = nullptr);
    ~ProcNPC() override;

    // The chain, the state properties, "NPCDefs", "maxItems", "triggerRadius" and "MeshModel".
    // A missing one keeps its default (no entries, no room, radius 0): such an area spawns
    // nothing.
    void LoadProperties() override;
    // Path mode when the first other link is an urban path node, else the outline; then joins
    // the update list.
    void FinishInit() override;
    // The spawn tick every SpawnIntervalMs while the player is inside, then one removal pass.
    // Hidden or during a mission it only drains, one character per step. A step of no time does
    // nothing.
    void Update(uint32_t elapsedMs) override;
    const PooledString* GetTypeName() const override;

    // Whether the ground point (x, y) counts as inside: within the trigger radius of the
    // position on a network, else inside the outline or within the trigger radius of an edge.
    bool IsPlayerInside(float x, float y) const;
    // The entry the draw r (0 to 100) picks among those with room whose speed limit the speed
    // does not exceed; null when the shares run out first.
    ProcNPCDef* ChooseEntry(float speed, float r) const;
    // A point in the outline at a random distance from the player, out of view unless the
    // definition allows inside; false when none was found this time.
    bool FindSpawnPoint(const NPCDef& definition, const Vec3& player, const Frustum& frustum,
                        Vec3& out) const;
    // Spawns a character of the entry at the node and sends it to another node of the network.
    Npc* SpawnOnNetwork(ProcNPCDef& entry, PathNode& node);
    // Spawns a character of the entry at a point found in the area.
    Npc* SpawnInArea(ProcNPCDef& entry, const Vec3& player, const Frustum& frustum);
    // Takes live entry i out: into the World's destroy queue (queue) or despawned and deleted.
    void RemoveEntry(size_t i, bool queue);
    // The character starts walking the area's network from its nearest node and becomes one of
    // its walkers; false (nothing changes) without a network or a node.
    bool JoinPatrolNetwork(AICharacter& character);

    // Area mode on these points: the centre, bounding radius and edges follow from them.
    void SetOutline(std::vector<Vec3> points);
    // Every area forgets the character (the World destroyed it): no table keeps it, and an
    // area whose player it was spawns nothing more.
    static void ForgetCharacter(const Entity* object);
    // Whether the point lies farther than margin outside some plane of the frustum.
    static bool IsOutOfView(const Frustum& frustum, const Vec3& p, float margin);

    std::vector<ProcNPCDef*> entries;
    int32_t maxItems = 0;
    float triggerRadiusSq = 0.0f;
    PooledString meshModel;
    int32_t spawnTimerMs = 0;
    Entity* player = nullptr;
    Vec3 lastPlayerPosition;
    std::vector<Live> live;
    PathNode* linkedNode = nullptr;
    PathNetwork* network = nullptr;
    bool areaMode = false;
    Vec3 centre;
    float boundingRadiusSq = 0.0f;
    std::vector<Vec3> outline;
    std::vector<Segment> edges;

private:
    void SpawnTick(uint32_t elapsedMs, const Vec3& playerPosition, float moved);
    void RemovalPass(uint32_t elapsedMs);
    Npc* Place(ProcNPCDef& entry, const Vec3& at);
};

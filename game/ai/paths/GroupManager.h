#pragma once
// The convoy groups of a level; the world creates it empty and owns it. Groups travel their
// routes as numbers and put their riders and vehicles into the world only near the player.
// It also keeps plain lists of grouped characters for the code that only asks membership.
#include "engine/core/Vec3.h"

#include <cstdint>
#include <memory>
#include <vector>

class Actor;
class CameraNode;
class ConvoyGroup;
class ConvoyMember;
class Entity;
class NPCDef;
class Npc;
class PathNode;
class ProcTaxiDestination;
class Vehicle;
class VehicleDef;

class GroupManager {
public:
    // A group with no member in range this long in total after spawning travels as numbers.
    static constexpr int32_t OutOfRangeLimitMs = 10000;
    // Leaders closer than this (squared) make the other group go single file.
    static constexpr float OverlapDistanceSquared = 900.0f;
    // A spawned member has passed its next curve point within this squared distance.
    static constexpr float PassedDistanceSquared = 100.0f;
    // The player is looked for on this many road segments ahead of a leader.
    static constexpr uint32_t LookAheadSegments = 4;
    // A point more than this in front of a frustum plane is out of view.
    static constexpr float ViewPlaneMargin = 0.1f;
    // Share of the vehicle's top speed driven on a road point with speed code 1 (or 0 at the
    // start).
    static constexpr float DefaultSpeedShare = 0.9f;

    GroupManager();
    ~GroupManager();
    GroupManager(const GroupManager&) = delete;
    GroupManager& operator=(const GroupManager&) = delete;

    // Per logic step while the level is playable.
    void Update();
    // At the end of loading: the walk over the groups starts again at the first.
    void ResetCount() { cursor = 0; }
    int32_t GetCursor() const { return int32_t(cursor); }
    uint32_t GetUpdateCount() const { return updateCount; }

    // A convoy member on the road route from start to goal. Member number 0 starts a new
    // group, any other joins the newest one. Null, creating nothing, for a route of fewer than
    // two points or a joining member without a group.
    ConvoyMember* AddMember(const PathNode* start, const PathNode* goal, const NPCDef* riderDef,
                            const VehicleDef* vehicleDef, int32_t number, int32_t idleKind,
                            ProcTaxiDestination* spawnSource);
    // The same on a given route (points with their widths and speed codes).
    ConvoyMember* AddMember(const std::vector<Vec3>& route, const std::vector<float>& widths,
                            const std::vector<int32_t>& speeds, const NPCDef* riderDef,
                            const VehicleDef* vehicleDef, int32_t number, int32_t idleKind,
                            ProcTaxiDestination* spawnSource);
    size_t GroupCount() const { return groups.size(); }
    ConvoyGroup* GetGroup(size_t index) const;

    // Puts the character in plain list `group`, making the list when it is new.
    void AddMember(int32_t group, Entity* character);
    // In a plain list or the vehicle or rider of a convoy member.
    bool IsMember(const Entity* character) const;
    // Takes the convoy member that owns the vehicle out of its group: its rider gets off (to
    // the side with getOffToSide, else at once) and both are queued for destruction. Any other
    // character leaves the plain lists, and a rider whose mount is not a free character (a
    // character some group holds) gets off it.
    void RemoveMember(Actor& vehicle, bool getOffToSide = false, bool alternative = false);
    // The convoy member ridden by rider is freed, rider and vehicle queued for destruction;
    // false when no member has that rider.
    bool RemoveRiderMember(const Npc* rider);
    // A departing object leaves every group without dismounting anyone; a convoy member
    // forgets it as its rider or vehicle.
    void Forget(const Entity* object);

    // Whether point is inside the camera's six frustum planes (within ViewPlaneMargin).
    static bool IsInView(const CameraNode* camera, const Vec3& point);

private:
    void RemoveAllGroups();
    void EraseGroup(size_t position);
    void CheckOverlap(size_t groupIndex, bool recursed);
    // One group's step; true when it has no members left.
    bool UpdateGroup(ConvoyGroup& group, int32_t stepMs, float rangeSquared, const Vec3& player);
    void SpawnMember(ConvoyGroup& group, ConvoyMember& member);
    void DespawnMember(ConvoyMember& member);
    void ArriveMember(ConvoyMember& member);

    std::vector<std::unique_ptr<ConvoyGroup>> groups;
    uint32_t cursor = 0;
    std::vector<std::vector<Entity*>> plainGroups;
    uint32_t updateCount = 0;
};

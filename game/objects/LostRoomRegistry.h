#pragma once
// The level's lost-room doors and their ids: the factory hands it every door and every
// "LostRoomId" entity; once every object is initialised Refresh reads each id entity's door id
// (the text index of its "Name") and level. Opening a door unlocks its entry; doors start locked
// after every load, as nothing is saved. One registry per level load is current.
#include "engine/core/InstanceHolder.h"

#include <cstdint>
#include <vector>

class Entity;
class LostRoomDoor;

class LostRoomRegistry : public InstanceHolder<LostRoomRegistry> {
public:
    struct Entry {
        Entity* entity; // the "LostRoomId" entity; not owned
        int32_t level;
        int32_t doorId;
        bool unlocked;
    };

    // Anything but a door is ignored.
    void AddDoor(Entity* door);
    void Add(Entity* roomId) { entries.push_back({roomId, 0, 0, false}); }
    // A door that goes leaves the lists.
    void Forget(const LostRoomDoor* door);
    // Forgets the current door and reads each entry's door id and "Level"; the unlocked flags
    // stay.
    void Refresh();

    // The text index of the entity's "Name" (of "" without one): the door id of a "LostRoomId"
    // entity; -1 when the text table has no such name.
    static int32_t DoorIdOf(const Entity& roomId);

    // The first door of the level with that id; null when none has it.
    LostRoomDoor* FindByDoorId(int32_t doorId) const;
    // The door becomes current and its entry unlocked; null is ignored.
    void MarkVisited(LostRoomDoor* door);
    // The first entry with that door id is unlocked (visited) or locked; other ids change
    // nothing, and neither does -1, the id of a name the text table lacks.
    void SetVisited(int32_t doorId, bool visited);
    void SetLocked(int32_t doorId, bool locked) { SetVisited(doorId, !locked); }

    // What the fast-travel menu lists: the unlocked entries whose door id names a door of the
    // level, in entry order.
    std::vector<const Entry*> GetTravelEntries() const;
    // The fast-travel menu's choice of the door with that id: the entry door goes back to idle
    // when it is another one, then the chosen door closes. False (nothing changes) when no door
    // of the level has the id.
    bool TravelTo(int32_t doorId);
    // Backing out of the fast-travel menu closes the current door; false without one.
    bool LeaveThroughCurrent();

    // The door id of a fast travel to another level, NoDoorId when none is pending: it outlives
    // the registry of the level left, and the next level loaded lets the player out there.
    static constexpr int32_t NoDoorId = -1;
    static inline int32_t PendingArrivalDoorId = NoDoorId;
    // Once the loaded level's progress is read: its door with the pending id becomes the
    // current, visited door and lets the player out (he steps out of it); true then. Without
    // such a door the player stays where the save put him (logged). The pending id is cleared
    // in both cases.
    bool ArriveAtPendingDoor();

    const std::vector<LostRoomDoor*>& GetDoors() const { return doors; }
    const std::vector<Entry>& GetEntries() const { return entries; }
    LostRoomDoor* current = nullptr;

private:
    std::vector<LostRoomDoor*> doors;
    std::vector<Entry> entries;
};

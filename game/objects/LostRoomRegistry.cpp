/*
 * Matches the level's doors with its id entities through a shared door id and drives the doors
 * when the player travels. Doors and entities are added first, then Refresh reads the ids, and
 * only then can lookups, unlocking and ArriveAtPendingDoor find anything by id. The current door,
 * set by MarkVisited, is the one the menu was opened from.
 */
#include "game/objects/LostRoomRegistry.h"

#include "engine/core/Log.h"
#include "engine/core/PooledString.h"
#include "engine/core/TextTable.h"
#include "game/objects/LostRoomDoor.h"
#include "game/objects/RegistryLevel.h"
#include "world/Entity.h"

#include <algorithm>

void LostRoomRegistry::AddDoor(Entity* door) {
    if (auto* lostRoomDoor = dynamic_cast<LostRoomDoor*>(door)) doors.push_back(lostRoomDoor);
}

void LostRoomRegistry::Forget(const LostRoomDoor* door) {
    // Called from the door's destructor, so the pointer is only compared and nothing is called on
    // the door.
    std::erase(doors, door);
    if (current == door) current = nullptr;
}

int32_t LostRoomRegistry::DoorIdOf(const Entity& roomId) {
    static const PooledString nameKey("Name");
    PooledString name("");
    roomId.GetStringProperty(nameKey, name);
    const TextTable* texts = TextTable::GetInstance();
    return texts ? texts->GetIndexByName(name) : -1;
}

void LostRoomRegistry::Refresh() {
    current = nullptr;
    for (Entry& entry : entries) {
        entry.doorId = DoorIdOf(*entry.entity);
        entry.level = ReadRegistryLevel(*entry.entity);
    }
}

LostRoomDoor* LostRoomRegistry::FindByDoorId(int32_t doorId) const {
    auto found = std::find_if(doors.begin(), doors.end(), [doorId](const LostRoomDoor* door) {
        return door->GetDoorId() == doorId;
    });
    return found == doors.end() ? nullptr : *found;
}

void LostRoomRegistry::MarkVisited(LostRoomDoor* door) {
    if (!door) return;
    current = door;
    SetVisited(door->GetDoorId(), true);
}

void LostRoomRegistry::SetVisited(int32_t doorId, bool visited) {
    // Unknown names share -1: locking by one must not unlock another's entry.
    if (doorId < 0) return;
    auto found = std::find_if(entries.begin(), entries.end(),
                              [doorId](const Entry& entry) { return entry.doorId == doorId; });
    if (found != entries.end()) found->unlocked = visited;
}

std::vector<const LostRoomRegistry::Entry*> LostRoomRegistry::GetTravelEntries() const {
    // The pointers lead into entries, so a later Add can leave them dangling; use the list at once
    // and do not keep it.
    std::vector<const Entry*> listed;
    for (const Entry& entry : entries)
        if (entry.unlocked && FindByDoorId(entry.doorId)) listed.push_back(&entry);
    return listed;
}

bool LostRoomRegistry::TravelTo(int32_t doorId) {
    LostRoomDoor* door = FindByDoorId(doorId);
    if (!door) {
        LogPrintf("LostRoomRegistry: no door of this level has the id %d", int(doorId));
        return false;
    }
    // The entry door goes idle first. If door 3 is current and 7 is chosen, 3 hides its room
    // before 7 shows its own; in the other order a room deco linked to both would end up hidden.
    if (current && door != current) current->SetDoorState(LostRoomDoor::Idle);
    door->SetDoorState(LostRoomDoor::Closing);
    return true;
}

bool LostRoomRegistry::LeaveThroughCurrent() {
    if (!current) return false;
    current->SetDoorState(LostRoomDoor::Closing);
    return true;
}

bool LostRoomRegistry::ArriveAtPendingDoor() {
    const int32_t doorId = PendingArrivalDoorId;
    if (doorId == NoDoorId) return false;
    // Static, so it would outlast this level: cleared before the lookup, a failed arrival is not
    // tried again in the next one.
    PendingArrivalDoorId = NoDoorId;
    LostRoomDoor* door = FindByDoorId(doorId);
    if (!door) {
        LogErrorPrintf("LostRoomRegistry: the level has no door %d to arrive at\n", int(doorId));
        return false;
    }
    MarkVisited(door);
    // Starts at the last step, so no closing animation plays; the door's next Update makes it
    // idle.
    door->SetDoorState(LostRoomDoor::SteppingOut);
    LogPrintf("LostRoomRegistry: arrived at door %d", int(doorId));
    return true;
}

#pragma once
// The game's side of an NPC's kill reward: the floating texts, the kill's tracking event and
// whether a quest runs. Installed and removed with the player's hooks.
#include <cstdint>

namespace tralo {
class TrackingManager;
}

void InstallNpcHooks();
void RemoveNpcHooks();
// Queues the kill event with the manager: the values that are not 0 under the event type's
// names in turn, the context always; nothing without a manager.
void SendKillEvent(tralo::TrackingManager* manager, int32_t type, int32_t money, int32_t experience,
                   int32_t levelCode, int32_t context);

// Using a character: a living one hears its "OnInteract" script; a corpse hands over what it
// still carries.
#include "game/ai/Npc.h"

#include "game/characters/PlayerController.h"
#include "gui/menus/Popup.h"

Npc::~Npc() {
    // The item popup must not call back a character that is gone.
    if (Popup* popup = Popup::GetInstance()) popup->ForgetCallbackTarget(this);
}

void Npc::Interact() {
    if (dying || dead) {
        // The pick-ups were dropped at the death; the corpse keeps the rest of its loot, which
        // the inventory takes whole or not at all.
        int32_t misses = 0;
        std::vector<ItemDef*> given;
        if (!lootGiven) given = Give(false, false, true, false, &misses);
        if (!given.empty()) {
            lootGiven = 1;
            if (Popup* popup = Popup::GetInstance()) popup->ShowItemCallback(given.front(), this);
        } else {
            if (PlayerController* controller = PlayerController::GetInstance())
                controller->FaceAndInteract(this);
            // Loot that did not fit stays to be taken once there is room.
            if (misses == 0) looted = 1;
        }
    } else {
        FireOnInteract();
    }
    SetActiveInteraction(nullptr);
}

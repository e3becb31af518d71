// Using a character: a living one hears its "OnInteract" script; a corpse hands over what it
// still carries.
#include "game/ai/Npc.h"

#include "game/characters/PlayerController.h"
#include "gui/GameScreens.h"

Npc::~Npc() {
    // The item popup must not call back a character that is gone.
    GameScreens::Get().ForgetCallbackTarget(this);
}

void Npc::Interact() {
    if (dying || dead) {
        // The pick-ups were dropped at the death; the corpse keeps the rest of its loot, which
        // the inventory takes whole or not at all.
        int32_t misses = 0;
        std::vector<ItemDef*> given;
        if (!lootGiven) given = Give(false, false, true, false, &misses);
        if (misses > 0) {
            // The bag offers a slot for each item left over; once bought, the popup uses the
            // corpse again.
            GameScreens::Get().ShowItemCallback(nullptr, this, misses);
        } else if (!given.empty()) {
            lootGiven = 1;
        } else {
            if (PlayerController* controller = PlayerController::GetInstance())
                controller->FaceAndInteract(this);
            looted = 1;
        }
    } else {
        FireOnInteract();
    }
    SetActiveInteraction(nullptr);
}

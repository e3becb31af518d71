/*
 * Supplies the HUD's widgets with facts from play. The hint ticker and the notification queue get
 * function pointers, the item cards get an object to query, and the controller gets a function
 * that makes the minimap. Answers are worked out when asked, from the inventory, the quests, the
 * player or the gameplay state, with a neutral value when the source is missing. Install and
 * remove must stay matched: what one sets, the other clears.
 */
#include "app/game/HudWidgetHooks.h"

#include "app/game/GS_GamePlay.h"
#include "app/game/InventoryShelfHooks.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/objects/Trigger.h"
#include "game/objects/TriggerTimer.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "game/quests/Quest.h"
#include "gui/HintTicker.h"
#include "gui/HudNotificationQueue.h"
#include "gui/hud/GuiItemCard.h"
#include "gui/hud/ItemCardFacts.h"
#include "gui/hud/Minimap.h"

namespace {

// The inventory entry a card's value names, or null outside the entries.
Inventory::Entry* EntryAt(int32_t index) {
    Inventory* inventory = Inventory::GetInstance();
    if (!inventory || index < 0 || size_t(index) >= inventory->GetEntries().size()) return nullptr;
    // The index leads to an item, and GetEntry then finds the entry by that item. An entry without
    // an item is treated like an index out of range.
    const ItemDef* item = inventory->GetEntries()[size_t(index)].item;
    return item ? inventory->GetEntry(item) : nullptr;
}

class InventoryCardFacts : public ItemCardFacts {
public:
    int32_t GetOwnedCount(int32_t entry) const override {
        const Inventory::Entry* found = EntryAt(entry);
        return found ? found->owned : 0;
    }
    bool HasFreePeriod(int32_t entry) const override {
        const Inventory::Entry* found = EntryAt(entry);
        return found && found->item && found->item->freePeriodMs > 0;
    }
    float GetDiscount(int32_t entry) const override {
        const Inventory::Entry* found = EntryAt(entry);
        return found && found->item ? found->item->discount : 0;
    }
    bool GetFreeTimeLeft(int32_t entry, int32_t& hours, int32_t& minutes,
                         int32_t& seconds) override {
        Inventory* inventory = Inventory::GetInstance();
        Inventory::Entry* found = EntryAt(entry);
        // The three outputs are set on this path too, so a card asking about an unknown entry gets
        // 0:00:00 and not leftover values.
        if (!inventory || !found) {
            hours = minutes = seconds = 0;
            return true;
        }
        return inventory->GetFreeTimeLeft(found, hours, minutes, seconds);
    }
    int32_t GetPlayerLevel() const override {
        const Player* player = Trigger::WorldPlayer();
        return player ? player->level : 0;
    }
};

// One object without state serves the item cards. It has static lifetime, so the pointer stored in
// GuiItemCard stays valid.
InventoryCardFacts cardFacts;

bool HoldsHints() {
    const GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    // Any text of the gameplay's own holds them, the timed message and the title too.
    return Quest::runningMainQuest ||
           (gameplay && gameplay->GetMessageKind() != GS_GamePlay::MessageNone);
}

bool QuickBuyOffered() {
    const Inventory* inventory = Inventory::GetInstance();
    return inventory && inventory->GetPendingItem();
}

int64_t OnFootMs() {
    const Player* player = Trigger::WorldPlayer();
    return player ? player->onFootMs : 0;
}

// Full as soon as the stack count reaches the capacity: with room for 20, 19 stacks give false and
// 20 give true. Having no inventory counts as not full.
bool InventoryFull() {
    const Inventory* inventory = Inventory::GetInstance();
    return inventory &&
           Inventory::GetStackCount(inventory->GetStacks()) >= inventory->GetCapacity();
}

bool SideQuestRunning() {
    for (const Quest* quest : Quest::quests.Items())
        if (quest->type == Quest::TypeByProximity && quest->state == Quest::StateRunning)
            return true;
    return false;
}

// The answer is CallHorse's own return value. The second argument is true here, while
// GameTutorialServices::CallHorse passes false, so the two calls are not interchangeable.
bool HorseAllowed() {
    PlayerController* controller = PlayerController::GetInstance();
    return controller && controller->CallHorse(true, true);
}

// The result is -1 for a definition that is not an NPCDef, and for null too, since dynamic_cast of
// a null pointer gives null.
int32_t ReminderType(const CharacterDef* definition) {
    const auto* npc = dynamic_cast<const NPCDef*>(definition);
    return npc ? npc->reminderType : -1;
}

// The gameplay state's message or title, or a timed challenge's countdown, is on screen.
bool PlayShowsOwnText() {
    const GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    if (gameplay && gameplay->GetMessageKind() != GS_GamePlay::MessageNone) return true;
    const PlayerController* controller = PlayerController::GetInstance();
    // A timer that is still set as shown but no longer runs does not count.
    return controller && controller->shownTimer && controller->shownTimer->IsRunning();
}

// The minimap is made once, with the first player controller, and kept.
void MakeMinimap() {
    // The pointer is not stored here; other code reaches the minimap through Minimap::GetInstance,
    // and GameWorldEnvironment::ForgetWorld deletes it that way.
    new Minimap();
}

} // namespace

void InstallHudWidgetHooks() {
    // The list is positional, so its order must match the fields of the hooks. Several functions
    // share one signature, and swapping two of those would still compile.
    HintTicker::hooks = {HoldsHints,       QuickBuyOffered, OnFootMs,    InventoryFull,
                         SideQuestRunning, HorseAllowed,    ReminderType};
    GuiItemCard::facts = &cardFacts;
    InstallInventoryShelfFacts();
    // Sets a single member of the controller's hooks and leaves the others alone; removal likewise
    // clears just this one.
    PlayerController::hooks.makeRouteMap = MakeMinimap;
    HudNotificationQueue::playShowsOwnText = PlayShowsOwnText;
}

void RemoveHudWidgetHooks() {
    HintTicker::hooks = {};
    GuiItemCard::facts = nullptr;
    RemoveInventoryShelfFacts();
    PlayerController::hooks.makeRouteMap = nullptr;
    HudNotificationQueue::playShowsOwnText = nullptr;
}

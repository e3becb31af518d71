// The tutorial prompts' side of the inventory menu and the purchases they make when they close:
// the tutorial's buys add the item even when the wallet refuses the payment, as the prompts
// that teach buying grant the coins first.
#include "app/game/GS_GamePlay.h"
#include "app/game/Game.h"
#include "app/game/GameTutorialServices.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "game/quests/Inventory.h"
#include "game/quests/InventoryServices.h"
#include "game/quests/ItemDef.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"
#include "game/quests/QuestStep.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/InventoryMenu.h"

namespace {

// The list entry that SelectInventoryUpgrade selects before it updates the upgrade selection.
constexpr int32_t UpgradeEntry = 15;

InventoryMenu* TheInventoryMenu() {
    const InterfaceManager* menus = InterfaceManager::GetInstance();
    return menus ? menus->Find<InventoryMenu>() : nullptr;
}

// The cast gives null when the controlled character is not a Player, which callers then treat like
// having no controller.
Player* ThePlayer() {
    const PlayerController* controller = PlayerController::GetInstance();
    return controller ? dynamic_cast<Player*>(controller->GetControlledPlayer()) : nullptr;
}

void PlaySound(const char* label) {
    Menu::PlaySound(label);
}

} // namespace

void GameTutorialServices::ConfirmQuickItem() {
    Inventory* inventory = Inventory::GetInstance();
    if (!inventory) return;
    // A pending item takes precedence: it is given, and the selected item is bought only when none
    // is pending.
    if (inventory->GetPendingItem()) {
        inventory->GivePendingItem();
    } else {
        inventory->BuySelectedItem();
    }
}

void GameTutorialServices::ConfirmQuestTeleport() {
    GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    Game* game = Game::GetInstance();
    if (!gameplay) return;
    // The linker is held in a local because the gameplay state's link is cleared before
    // LoadQuestLevel needs it. A linked quest wins over a current step, which is then not looked
    // at.
    if (QuestLinker* linker = gameplay->linkedQuestLinker) {
        if (linker->quest) linker->quest->FireOnVisibility();
        gameplay->SetLinkedQuest(nullptr);
        // The save comes after the link is cleared and before the level load is asked for; without
        // a Game the load still goes ahead.
        if (game) game->SaveProgress(true);
        linker->LoadQuestLevel();
    } else if (QuestStep* step = gameplay->currentQuestStep) {
        gameplay->SetCurrentStep(nullptr);
        if (step->quest) step->quest->FireOnVisibility();
        if (game) game->SaveProgress(true);
        step->Activate();
    }
}

void GameTutorialServices::BuySelectedEntry(bool use) {
    InventoryMenu* menu = TheInventoryMenu();
    Inventory* inventory = Inventory::GetInstance();
    if (!menu || !inventory) return;
    // Runs before the index is read, because that index decides which entry is bought.
    menu->UpdateItemSelection();
    const int32_t selected = menu->GetSelectedIndex();
    const std::vector<Inventory::Entry>& entries = inventory->GetEntries();
    // The index comes from the menu and the entries from the inventory, so both ends are checked:
    // with 12 entries, 0 to 11 pass, while -1 and 12 buy nothing.
    if (selected < 0 || size_t(selected) >= entries.size()) return;
    // Copied out of the entry here, so the calls below do not depend on the entry list staying as
    // it was.
    ItemDef* item = entries[size_t(selected)].item;
    if (!item) return;
    inventory->AddItem(item, true, false);
    if (use) inventory->UseItem(item, 1);
    // No price check: a payment the wallet refuses leaves the item added.
    inventory->AddMoney(-item->coinPrice, Inventory::Coins);
    if (use) {
        InventoryServices::Get().TrackItemEvent(*item, InventoryMenu::BuyTrackingContext);
        // Selects the bought weapon at once if the player has a slot for it; a negative FindSlot
        // result leaves the selection alone.
        if (Player* player = ThePlayer(); player && item->weapon)
            if (const int32_t slot = player->FindSlot(item->weapon); slot >= 0)
                player->SelectWeapon(slot, false, false);
    }
    PlaySound("sfx_ui_item_buy");
}

void GameTutorialServices::BuySelectedUpgrade() {
    InventoryMenu* menu = TheInventoryMenu();
    Inventory* inventory = Inventory::GetInstance();
    if (!menu || !inventory) return;
    menu->UpdateUpgradeSelection();
    WeaponInstance* slot = menu->shownSlot;
    const int32_t cell = menu->upgradeSelection;
    if (!slot || !slot->definition || cell < 0) return;
    // Cells run through all levels of one kind before the next kind starts. With 5 levels per
    // kind, for example, cell 7 is kind 1, level 2.
    const int32_t kind = cell / WeaponDef::UpgradeLevels, level = cell % WeaponDef::UpgradeLevels;
    const int32_t cash = slot->definition->GetUpgradeCashPrice(kind, level);
    // A positive cash price takes precedence and the coin price is the fallback, so one purchase
    // charges one currency.
    if (cash > 0) {
        inventory->AddMoney(-cash, Inventory::Cash);
    } else {
        inventory->AddMoney(-slot->definition->GetUpgradePrice(kind, level), Inventory::Coins);
    }
    // The grid's levels count from 0, while the slot stores the level reached: buying the cell of
    // level 2 stores 3.
    slot->SetUpgradeLevel(kind, level + 1);
    PlaySound("sfx_ui_quest_mastery_achieved");
}

void GameTutorialServices::ShowInventoryTab(int32_t tab, bool updateOnce) {
    InventoryMenu* menu = TheInventoryMenu();
    if (!menu) return;
    menu->SetTab(tab);
    menu->RebuildItemList();
    // The list has to be rebuilt for the new tab first; otherwise the first entry would be
    // selected in the list of the old tab.
    menu->SelectListEntry(0, true);
    if (updateOnce) menu->Update(0);
}

void GameTutorialServices::OpenInventoryUpgradeScreen() {
    InventoryMenu* menu = TheInventoryMenu();
    if (!menu) return;
    menu->UpdateItemSelection();
    menu->RequestUpgradeScreen(menu->GetSelectedIndex());
    menu->Update(0);
}

void GameTutorialServices::SelectInventoryUpgrade() {
    InventoryMenu* menu = TheInventoryMenu();
    if (!menu) return;
    // The order matters: the item selection is updated first, then entry 15 replaces it, and the
    // upgrade selection is updated last so that it follows the new entry.
    menu->UpdateItemSelection();
    menu->SelectListEntry(UpgradeEntry, false);
    menu->UpdateUpgradeSelection();
}

// The argument counts for the highlight alone; the other parts ignore it.
void GameTutorialServices::DrawInventoryPart(InventoryPart part, int32_t argument) {
    InventoryMenu* menu = TheInventoryMenu();
    if (!menu) return;
    switch (part) {
    case InventoryPart::TutorialPanel:
        menu->DrawTutorialPanel();
        break;
    case InventoryPart::UpgradeGrid:
        menu->DrawUpgradeGrid();
        break;
    case InventoryPart::Highlight:
        menu->DrawTutorialHighlight(argument);
        break;
    case InventoryPart::ClipStatBar:
        menu->DrawClipStatBar();
        break;
    }
}

// The menus the HUD, the scripts and the other menus open over play, with the menu music that
// comes with them.
#include "app/game/GS_GamePlay.h"

#include "game/characters/Player.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestStep.h"
#include "gui/HudNotificationQueue.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/AchievementsMenu.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/Popup.h"
#include "sound/SoundManager.h"
#include "world/World.h"

namespace {

constexpr int32_t LockPuzzleMenu = 10;
// Follows the finger that opened it, so opening it keeps the touches.
constexpr int32_t QuickWeaponMenu = 13;
const char* const PuzzleMusic = "m_puzzle";
const char* const MapMusic = "m_map";
const char* const ConfirmSound = "sfx_ui_confirm";
const char* const ChestOpenSound = "sfx_ui_chest_open";
constexpr uint32_t NoFade = 0;
// The inventory's tabs: the equipment's and the one of each loot category.
constexpr int32_t EquipmentTab = 4;
constexpr int32_t FirstTab = 1;
struct LootTab {
    int32_t itemType;
    int32_t tab;
};
// Types not listed here fall back to FirstTab in OpenLootMenu: an item of type 6 lands on tab 2,
// one of type 9 on tab 1. Type 5 shares tab 4 with EquipmentTab.
constexpr LootTab LootTabs[] = {{5, 4}, {6, 2}, {7, 3}};

InventoryMenu* InventoryScreen() {
    InterfaceManager* menus = InterfaceManager::GetInstance();
    return menus ? menus->Find<InventoryMenu>() : nullptr;
}

// A negative handle means no menu track was started, so it is ruled out before the sound manager
// is asked about it. A track that has ended also counts as not playing.
bool MenuMusicPlays(InterfaceManager& menus, SoundManager& sounds) {
    return menus.GetMenuMusic() >= 0 && sounds.IsPlaying(menus.GetMenuMusic());
}

// Pauses the game's sounds and its music under the menus; with no quest running the ambient
// loops pause too.
void PauseGameAudio(SoundManager& sounds, bool questRuns) {
    sounds.PauseSounds(!questRuns);
    sounds.PauseMusic();
}

// The handle goes to the interface manager, where MenuMusicPlays looks for it the next time a menu
// opens. Without that the next menu would pause the audio and start its track again.
void StartMenuMusic(InterfaceManager& menus, SoundManager& sounds, const char* label) {
    menus.SetMenuMusic(sounds.PlayMusic(PooledString(label), NoFade));
}

} // namespace

// A missing step or a step without a quest counts as no quest running. A linked quest that has no
// current step is not considered.
bool GS_GamePlay::QuestRuns() const {
    const Quest* quest = currentQuestStep ? currentQuestStep->quest : nullptr;
    return quest && quest->state == Quest::StateRunning;
}

// The HUD mode changes first, so it changes even when there is no interface manager to push the
// menu. The push is a request and comes last, after the music has been settled.
void GS_GamePlay::OpenMenu(int32_t menuId) {
    if (menuId == QuickWeaponMenu)
        hudMode = HudMenu;
    else
        SetHudMode(HudMenu);
    InterfaceManager* menus = InterfaceManager::GetInstance();
    if (!menus) return;
    SoundManager* sounds = SoundManager::GetInstance();
    // Menu music that already plays means another menu has dealt with the audio. The whole block
    // is then skipped, so moving from menu to menu neither pauses twice nor restarts the track.
    if (sounds && !MenuMusicPlays(*menus, *sounds)) {
        const bool questRuns = QuestRuns();
        PauseGameAudio(*sounds, questRuns);
        // The lock puzzle has its own track whether or not a quest runs. Other menus get the map
        // track outside quests only; during a quest the music is paused and nothing replaces it.
        if (menuId == LockPuzzleMenu) {
            StartMenuMusic(*menus, *sounds, PuzzleMusic);
        } else if (!questRuns) {
            StartMenuMusic(*menus, *sounds, MapMusic);
        }
    }
    menus->RequestPush(menuId);
}

// The tab and the item are set on the inventory before its push is requested, so the screen has
// its selection ready when it comes up.
void GS_GamePlay::OpenEquipmentMenu() {
    SetHudMode(HudEquipment);
    if (InventoryMenu* inventory = InventoryScreen()) {
        inventory->SetTab(EquipmentTab);
        // The menu opens on what the player has equipped when the inventory holds it.
        const World* world = World::GetInstance();
        const auto* player = world ? dynamic_cast<const Player*>(world->GetPlayer()) : nullptr;
        Inventory* items = Inventory::GetInstance();
        const ItemDef* equipped = player ? player->equippedItem : nullptr;
        // Null is passed when there is no player, nothing equipped, no inventory, or an equipped
        // item without an inventory entry. The menu is never asked to open on an item the
        // inventory does not list.
        inventory->OpenOn(equipped && items && items->GetEntry(equipped) ? equipped : nullptr);
    }
    InterfaceManager* menus = InterfaceManager::GetInstance();
    if (!menus) return;
    SoundManager* sounds = SoundManager::GetInstance();
    // With a menu already open its audio is left alone, whatever plays. OpenMenu differs here: it
    // goes by the menu music and not by open menus.
    if (sounds && !menus->IsMenuOpen()) {
        const bool questRuns = QuestRuns();
        // Menu music with no menu open is left over from an earlier one. It is stopped instead of
        // pausing the game's audio again, and the map track below then starts afresh if no quest
        // runs.
        if (MenuMusicPlays(*menus, *sounds)) {
            menus->StopMenuMusic();
        } else {
            PauseGameAudio(*sounds, questRuns);
        }
        if (!questRuns) StartMenuMusic(*menus, *sounds, MapMusic);
    }
    if (sounds) sounds->PlaySound(ConfirmSound, 0.0f, 0.0f, 0.0f);
    menus->RequestPush(InventoryMenu::Id);
}

// The flag is raised before the menu opens, marking the quest panel as set aside and not closed.
// The next offer, finished or stopped quest clears it, as does closing an offer.
void GS_GamePlay::OpenEquipmentFromQuest() {
    questPanelSuspended = true;
    OpenEquipmentMenu();
}

// Opens the inventory on the tab of the looted item with that item selected. A null item is
// allowed: the tab stays FirstTab and the null goes on to the selection. The audio is not paused
// and no menu music starts, only the chest sound plays.
void GS_GamePlay::OpenLootMenu(const ItemDef* item) {
    SetHudMode(HudEquipment);
    if (InventoryMenu* inventory = InventoryScreen()) {
        int32_t tab = FirstTab;
        for (const LootTab& loot : LootTabs)
            if (item && item->itemType == loot.itemType) tab = loot.tab;
        inventory->SetTab(tab);
        inventory->SelectItemDef(item, InventoryMenu::CoinCurrency);
    }
    if (InterfaceManager* menus = InterfaceManager::GetInstance())
        menus->RequestPush(InventoryMenu::Id);
    if (SoundManager* sounds = SoundManager::GetInstance())
        sounds->PlaySound(ChestOpenSound, 0.0f, 0.0f, 0.0f);
}

void GS_GamePlay::OpenFullBagMenu() {
    SetHudMode(HudEquipment);
    if (InventoryMenu* inventory = InventoryScreen()) {
        inventory->SetTab(InventoryMenu::BagTab);
        // The note outlives the rebuild of the push; its shop button offers a bag slot.
        inventory->ShowInfoText(InventoryMenu::BagFullText);
    }
    if (InterfaceManager* menus = InterfaceManager::GetInstance())
        menus->RequestPush(InventoryMenu::Id);
}

void GS_GamePlay::OpenFastTravelMenu() {
    SetHudMode(HudFastTravel);
    if (InterfaceManager* menus = InterfaceManager::GetInstance())
        menus->RequestPush(FastTravelMenu);
}

void GS_GamePlay::OpenCampsiteMenu() {
    SetHudMode(HudAreaTravel);
    if (InterfaceManager* menus = InterfaceManager::GetInstance()) menus->RequestPush(CampsiteMenu);
}

// Only the HUD mode changes here: no menu is popped, and audio paused by OpenMenu or
// OpenEquipmentMenu is not resumed.
void GS_GamePlay::ReturnToPlay() {
    SetHudMode(HudPlaying);
}

// The message is dropped by its kind alone and not through EndMessage, so the HUD mode stays as it
// was. Every screen is looked up and skipped when absent, which lets this run before the interface
// exists.
void GS_GamePlay::ResetHudState() {
    messageKind = MessageNone;
    if (HudNotificationQueue* banner = HudNotificationQueue::GetInstance()) banner->Reset();
    if (Popup* popup = Popup::GetInstance()) popup->RefreshTexts();
    InterfaceManager* menus = InterfaceManager::GetInstance();
    if (AchievementsMenu* achievements = menus ? menus->Find<AchievementsMenu>() : nullptr)
        achievements->RefreshRows();
    if (Inventory* inventory = Inventory::GetInstance()) inventory->ClearPendingItem();
}

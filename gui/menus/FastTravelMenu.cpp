/*
 * Lists the unlocked doors of the lost-room registry as buttons and sends the player to the one
 * clicked. The door id serves as the button's text id, so a click leads straight back to the
 * registry entry without a table in the menu. TravelTo then either works the doors of the present
 * level or loads another level. Leaving by back request or back button goes through Leave, which
 * also closes the current door.
 */
#include "gui/menus/FastTravelMenu.h"

#include "engine/core/Log.h"
#include "game/objects/LostRoomDoor.h"
#include "game/objects/LostRoomRegistry.h"
#include "gui/GuiPage.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/MenuServices.h"
#include "world/World.h"

void FastTravelMenu::SetState(int32_t state) {
    Menu::SetState(state);
    if (state == Entering || state == Returning) RebuildList();
}

void FastTravelMenu::RebuildList() {
    GuiPage* page = GetPage();
    if (!page) return;
    // Clearing first keeps a return to this menu from adding the same buttons twice. It also
    // leaves the list empty when there is no registry.
    page->ClearScrollPanel(DoorPanel);
    const LostRoomRegistry* registry = LostRoomRegistry::GetInstance();
    if (!registry) return;
    for (const LostRoomRegistry::Entry& entry : registry->GetEntries())
        if (entry.unlocked)
            page->AddButton(DoorContainer, -1, -1, -1, 1, 1, entry.doorId, DoorButtonFace, -1, -1,
                            false, -1, -1, -1);
}

void FastTravelMenu::Leave() {
    InterfaceManager* menus = InterfaceManager::GetInstance();
    if (menus) menus->RequestPop();
    // No current door is a valid state: the menus then close without any door changing.
    if (LostRoomRegistry* registry = LostRoomRegistry::GetInstance())
        if (registry->current) registry->current->SetDoorState(LostRoomDoor::Closing);
    if (menus) menus->RequestCloseAll();
}

int32_t FastTravelMenu::Update(int32_t dtMs) {
    Menu::Update(dtMs);
    if (MenuServices::Get().TakeBackRequest()) {
        Leave();
        return Finished;
    }
    for (int32_t i = 0; i < GetEventCount(); ++i) {
        const int32_t textId = TextIdOf(GetEvent(i));
        // Tested before TravelTo, so the back text is not looked up as a door id.
        if (textId == BackButtonText) {
            Leave();
            break;
        }
        if (TravelTo(textId)) break;
    }
    return Finished;
}

bool FastTravelMenu::TravelTo(int32_t doorId) {
    LostRoomRegistry* registry = LostRoomRegistry::GetInstance();
    // Unknown names share -1, as do elements without text.
    if (!registry || doorId < 0) return false;
    MenuServices& game = MenuServices::Get();
    // Says that the id was found, not that the travel worked. A missing door or a level out of
    // range still gives true, and Update stops reading events there.
    bool matched = false;
    for (const LostRoomRegistry::Entry& entry : registry->GetEntries()) {
        if (entry.doorId != doorId) continue;
        matched = true;
        if (entry.level == game.GetWorldLevelIndex()) {
            LostRoomDoor* door = registry->FindByDoorId(doorId);
            // Without its door there is no way out there: the player stays in the room.
            if (door == nullptr) {
                LogErrorPrintf("FastTravelMenu: door %d is not in this level\n", int(doorId));
                continue;
            }
            // When the player picks the door he came through, it must not be reset to Idle first;
            // it goes straight to Closing.
            if (registry->current && door != registry->current)
                registry->current->SetDoorState(LostRoomDoor::Idle);
            door->SetDoorState(LostRoomDoor::Closing);
            if (InterfaceManager* menus = InterfaceManager::GetInstance()) menus->RequestCloseAll();
        } else if (entry.level < 0 || size_t(entry.level) >= World::LevelPathCount) {
            // The range check keeps the index below inside LevelPaths: only levels from 0 to
            // LevelPathCount - 1 reach the load.
            LogErrorPrintf("FastTravelMenu: door %d lies in level %d, outside the level table\n",
                           int(doorId), int(entry.level));
        } else {
            // The level change replaces the game state; the menus are left as they are. The
            // door with the same id lets the player out there.
            LostRoomRegistry::PendingArrivalDoorId = doorId;
            game.LoadLevelPath(World::LevelPaths[size_t(entry.level)]);
        }
    }
    return matched;
}

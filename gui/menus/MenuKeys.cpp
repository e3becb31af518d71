/*
 * Turns a key into a step or a confirm for whichever of three menus is on top. Route picks the
 * menu by id, lets Direction translate the key under that menu's limits and passes the result to
 * the menu's static handler; true means the key was used.
 */
#include "gui/menus/MenuKeys.h"

#include "gui/menus/AchievementsMenu.h"
#include "gui/menus/ExtrasMenu.h"
#include "gui/menus/PauseMenu.h"

namespace {

// Lies outside -1, 0 and 1, which are real results: 0 is confirm, so it cannot mean no match.
constexpr int32_t NoDirection = 99;

// The keys (two of each) of up, down, left, right and confirm.
int32_t Direction(int32_t key, bool sideways, bool confirm) {
    switch (key) {
    case 87:
    case 106:
        return -1;
    case 83:
    case 105:
        return 1;
    case 65:
    case 103:
        return sideways ? AchievementsMenu::Left : NoDirection;
    case 68:
    case 108:
        return sideways ? AchievementsMenu::Right : NoDirection;
    case 88:
    case 304:
        return confirm ? 0 : NoDirection;
    default:
        return NoDirection;
    }
}

} // namespace

bool MenuKeys::Route(int32_t topMenuId, int32_t key) {
    if (topMenuId == PauseMenu::Id) {
        const int32_t direction = Direction(key, false, true);
        if (direction == NoDirection) return false;
        PauseMenu::HandleKey(direction);
    } else if (topMenuId == AchievementsMenu::Id) {
        // Sideways keys count here but confirm does not: 65 gives Left, while 88 gives NoDirection
        // and so false.
        const int32_t direction = Direction(key, true, false);
        if (direction == NoDirection) return false;
        AchievementsMenu::OnKey(direction);
    } else if (topMenuId == ExtrasMenu::Id) {
        const int32_t direction = Direction(key, false, true);
        if (direction == NoDirection) return false;
        ExtrasMenu::OnKey(direction);
    } else {
        return false;
    }
    return true;
}

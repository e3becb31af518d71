/*
 * Defines the fixed prompt table and the lookup that turns a prompt's name into its index. An
 * entry's position is its prompt number, so inserting or reordering rows renumbers the prompts
 * after them. Together the element ranges cover 0 to 501 without a gap, though not in row order:
 * prompts 56 and 57 use 180 to 199, between the ranges of prompts 23 and 24. Adding or removing a
 * page element therefore shifts the ranges behind it. The once-slots 0 to 15 each belong to one
 * row, and the other rows hold -1.
 */
#include "gui/menus/TutorialTable.h"

// The four reward prompts share one element range; prompt 39 is named "NULL".
const std::array<TutorialEntry, TutorialCount> TutorialTable = {{
    {"Tutorial_Pad", 0, 7, false, true, false, -1},                     // 0
    {"Tutorial_Roll", 8, 13, false, true, false, -1},                   // 1
    {"Tutorial_Minimap", 14, 24, true, false, false, -1},               // 2
    {"Tutorial_Interaction", 25, 30, true, true, false, 12},            // 3
    {"Tutorial_Shoot", 31, 37, false, true, false, -1},                 // 4
    {"Tutorial_Drag", 38, 41, false, true, false, -1},                  // 5
    {"Tutorial_Aim", 42, 47, false, true, false, -1},                   // 6
    {"Tutorial_LevelUp", 48, 52, false, false, false, -1},              // 7
    {"Tutorial_SpawnHorse", 53, 63, true, false, false, -1},            // 8
    {"Tutorial_Turbo", 64, 70, true, false, false, 0},                  // 9
    {"Tutorial_QuickItem", 71, 80, true, false, false, 1},              // 10
    {"Tutorial_QuestTeleport", 81, 91, true, false, false, -1},         // 11
    {"Tutorial_Currencies", 92, 105, false, false, false, 2},           // 12
    {"Tutorial_Saddle", 106, 114, false, false, false, 3},              // 13
    {"Tutorial_Consumibles", 115, 122, false, false, false, 4},         // 14
    {"Tutorial_NoConsumibles", 123, 127, false, false, false, 5},       // 15
    {"Tutorial_Buy", 128, 132, false, false, false, 6},                 // 16
    {"Tutorial_Equip", 133, 137, false, false, false, 7},               // 17
    {"Tutorial_Horse", 138, 143, false, true, false, 10},               // 18
    {"Tutorial_Map", 144, 147, false, false, false, 9},                 // 19
    {"Tutorial_Cover", 148, 154, true, false, false, 11},               // 20
    {"Tutorial_WeaponUpgrades", 155, 158, false, false, false, 8},      // 21
    {"Tutorial_EnterMap", 159, 169, true, false, false, -1},            // 22
    {"Tutorial_EnterQuest", 170, 179, true, false, false, -1},          // 23
    {"Tutorial_FirstReward", 200, 223, true, false, true, -1},          // 24
    {"Tutorial_Welcome", 224, 236, true, false, true, -1},              // 25
    {"Tutorial_FirstMission", 237, 247, true, false, true, -1},         // 26
    {"Tutorial_SecondMission", 248, 258, true, false, true, -1},        // 27
    {"Tutorial_Buyamo_0", 259, 269, true, false, true, -1},             // 28
    {"Tutorial_Buyamo_1", 270, 279, true, false, false, -1},            // 29
    {"Tutorial_Buyamo_2", 280, 291, true, false, false, -1},            // 30
    {"Tutorial_Buyamo_3", 292, 296, false, false, false, -1},           // 31
    {"Tutorial_BuyWeapon_0", 297, 309, true, false, true, -1},          // 32
    {"Tutorial_BuyWeapon_1", 310, 320, true, false, false, -1},         // 33
    {"Tutorial_BuyWeapon_2", 321, 330, true, false, false, -1},         // 34
    {"Tutorial_BuyWeapons", 331, 339, true, false, false, -1},          // 35
    {"Tutorial_Upgrade", 340, 348, true, false, false, -1},             // 36
    {"Tutorial_Upgrade_select", 349, 357, true, false, false, -1},      // 37
    {"Tutorial_Upgrade_buy", 358, 366, true, false, false, -1},         // 38
    {"NULL", 367, 375, true, false, false, -1},                         // 39
    {"Tutorial_Upgrade_showWeapon", 376, 380, false, false, false, -1}, // 40
    {"Tutorial_Race", 381, 391, true, false, true, -1},                 // 41
    {"Tutorial_Stamina", 392, 396, false, true, false, 13},             // 42
    {"Tutorial_TurboBar", 397, 401, false, true, false, -1},            // 43
    {"Tutorial_FastTravel", 402, 414, true, false, true, -1},           // 44
    {"Tutorial_GotoCollection", 415, 425, true, false, true, -1},       // 45
    {"Tutorial_CollectionInteract", 426, 431, true, true, false, -1},   // 46
    {"Tutorial_FlowerCollection", 432, 437, true, true, false, 14},     // 47
    {"Tutorial_ShootSnake", 438, 443, false, true, false, -1},          // 48
    {"Tutorial_SecondReward", 200, 223, true, false, true, -1},         // 49
    {"Tutorial_ThirdReward", 200, 223, true, false, true, -1},          // 50
    {"Tutorial_FourthReward", 200, 223, true, false, true, -1},         // 51
    {"Tutorial_End_0", 444, 450, false, false, false, -1},              // 52
    {"Tutorial_End_1", 451, 457, false, false, false, -1},              // 53
    {"Tutorial_End_2", 458, 471, true, false, false, 15},               // 54
    {"Tutorial_End_3", 472, 477, false, false, true, -1},               // 55
    {"Tutorial_EnterQuest2", 180, 189, true, false, false, -1},         // 56
    {"Tutorial_EnterQuest3", 190, 199, true, false, false, -1},         // 57
    {"Tutorial_Intro", 478, 501, true, false, false, -1},               // 58
}};

// Compares the name with the rows from the top, so the result is the prompt number itself. The
// comparison covers length and bytes: "Tutorial_Buyamo_1" gives 29, while "Tutorial_Buyamo" and
// "tutorial_buyamo_1" match nothing. "NULL" is an ordinary name here and gives 39. The four reward
// prompts have different names, so they stay separate results although they show the same
// elements.
int32_t FindTutorialByName(std::string_view name) {
    // The array's size comes from TutorialCount, not from the number of rows written. Raising the
    // constant without adding a row would leave a last entry with an empty name, the range 0 to 0
    // and once-slot 0, and an empty name would then match it.
    for (size_t i = 0; i < TutorialTable.size(); ++i)
        if (TutorialTable[i].name == name) return int32_t(i);
    // No row has an empty name, so an empty request also ends here. Callers must test for -1
    // before using the result as an index.
    return -1;
}

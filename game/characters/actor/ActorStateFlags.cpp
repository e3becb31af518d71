/*
 * Derives a state's behaviour bits from its type and action by scanning one constant table: the
 * bits of the matching rows are ORed together, and a pair found in no row gives 0. SetState and
 * the timeline test these bits, so a changed row alters how its states blend, refuse interruption
 * and set the playing speed.
 */
#include "game/characters/actor/ActorStateDef.h"

#include <cstddef>
#include <initializer_list>

namespace {

// The flag bits of the states of one type whose action is one of the listed (none: any).
struct FlagRow {
    int16_t stateType;
    uint32_t bits;
    std::initializer_list<int16_t> actions;
};

// Type 0 with action 19 gets 0x23: Airborne, Attack and ClassB. Type 2 with action 49 gets 0xF0:
// the three classes and HoldsWeaponA.
const FlagRow FlagRows[] = {
    {0, 0x10, {0, 1, 14, 27}},
    {0, 0x12, {15, 16, 17, 18, 21}},
    {0, 0x20, {2, 28}},
    {0, 0x22, {22, 25, 32}},
    {0, 0x23, {19}},
    {0, 0x40, {4, 29}},
    {0, 0x42, {26}},
    {0, 0x43, {20}},
    {0, 0x90, {36}},
    {0, 0xA0, {38}},
    {0, 0xC0, {40}},
    {0, 0x110, {37}},
    {0, 0x120, {39}},
    {0, 0x140, {41}},
    {0, 0x414, {33}},
    {0, 0x424, {34}},
    {0, 0x444, {35}},
    {0, 0x800, {12, 43, 47, 48, 49, 50, 63}},
    {0, 0x801, {51, 52, 53, 54, 55, 56, 59, 60, 61, 62}},
    {0, 0x803, {57, 58}},
    {0, 0x841, {9}},
    {1, 0x2, {26, 27, 28, 29, 51, 52, 53, 54}},
    {1, 0x10, {0, 1, 2}},
    {1, 0x14, {56, 57, 58}},
    {1, 0x80, {63, 65}},
    {1, 0x100, {64, 66}},
    {1, 0x800, {7, 8, 9, 10, 11, 13, 20, 21, 22, 23, 24, 45, 46, 47, 48, 49}},
    {1, 0x808, {40, 41, 42, 43, 44}},
    {2, 0x1, {3, 37}},
    {2, 0x2, {48}},
    {2, 0x4, {53}},
    {2, 0x20, {17, 18, 22, 23, 24, 30, 31, 34, 35, 36}},
    {2, 0x40, {19, 20, 21, 25, 26, 27, 28, 29, 32, 33}},
    {2, 0xF0, {49}},
    {2, 0x170, {50}},
    {2, 0x800, {44, 45, 46, 54, 55, 56, 57, 58, 59, 60, 61}},
    {4, 0x1, {0, 3, 18, 19, 25}},
    {4, 0x800, {7, 8, 37, 38, 42, 43, 44}},
    {4, 0x1000, {6, 9, 30, 31, 32, 34, 35, 36}},
    {10, 0x200, {}},
};

} // namespace

// No row names a label, so only the type and the action decide.
uint32_t ActorStateFlags(int32_t stateType, int32_t, int32_t action) {
    uint32_t bits = 0;
    for (const FlagRow& row : FlagRows) {
        if (row.stateType != stateType) continue;
        // An empty list applies from the start, so type 10 gives Hurting for whatever action comes
        // in.
        bool applies = row.actions.size() == 0;
        for (int16_t a : row.actions) applies = applies || a == action;
        if (applies) bits |= row.bits;
    }
    return bits;
}

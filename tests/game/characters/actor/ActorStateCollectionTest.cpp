/*
 * Checks the lookups a state collection offers once it is built from a list of state descriptions.
 * Indices follow the order of that list, and the expected numbers in the tests are positions in
 * it. Load builds the collection, after which the tests read its named states, action table and
 * alternatives, or ask it for a variant or a random pick. An index lookup without a result gives
 * -1, a lookup by name a null pointer.
 */
#include "engine/core/Random.h"
#include "tests/game/characters/actor/ActorStateFixture.h"

namespace {

TEST_F(ActorStateTest, BasicStatesActionTableAndAlternatives) {
    ActorStateCollection* c = Load({
        State("Idle", {{"StateLabel", 5}}),                                                // 0
        State("WalkBack", {{"StateLabel", 5}}),                                            // 1
        State("CoverA", {{"StateType", 1}, {"coverActionList", 3}, {"coverTypeList", 1}}), // 2
        State("CoverB", {{"StateType", 1}, {"coverActionList", 3}, {"coverTypeList", 2}}), // 3
        State("CoverC", {{"StateType", 1}, {"coverActionList", 3}, {"coverTypeList", 1}}), // 4
        State(
            "Ride2",
            {{"StateType", 2}, {"driveTypeList", 3}, {"driveActionList", 7}, {"StateLabel", 120}}),
        State("Ride1", {{"StateType", 2}, {"driveTypeList", 3}, {"driveActionList", 7}}),
        State("Corpse"),
    });
    EXPECT_EQ(c->idleState, 0);
    EXPECT_EQ(c->walkBackState, 1);
    EXPECT_EQ(c->corpseState, 7);
    EXPECT_EQ(c->runState, -1);
    // States 0 and 1 both carry label 5, and the table keeps the first.
    EXPECT_EQ(c->actionTable[5], 0);
    EXPECT_EQ(c->actionTable[1], 2);
    // CoverA and CoverC share action and cover type. CoverB has the same action but type 2, so it
    // is nobody's alternative and has none itself.
    EXPECT_EQ(c->GetAlternatives(2), (std::vector<uint16_t>{4}));
    EXPECT_TRUE(c->GetAlternatives(3).empty());
    // Corpse has no label and still counts as an alternative of Idle, so the label plays no part
    // in the grouping. A state is not listed among its own alternatives.
    EXPECT_EQ(c->GetAlternatives(0), (std::vector<uint16_t>{1, 7}));
    // Both rides have type 3 and action 7; the answer is the earlier one.
    EXPECT_EQ(c->FindDriveState(3, 7), 5);
    EXPECT_EQ(c->FindDriveState(3, 8), -1);
    // Asked for in lower case, Ride1 is still found.
    EXPECT_EQ(c->FindStateByName(PooledString("ride1")), c->GetState(6));
    EXPECT_EQ(c->FindStateByName(PooledString("nope")), nullptr);
}

TEST_F(ActorStateTest, TheFirearmAttackStatesAreFoundByName) {
    ActorStateCollection* c =
        Load({State("Idle"), State("Attack_Riding"), State("Attack_Free"), State("Attack_Aimed")});
    EXPECT_EQ(c->ridingAttackState, 1);
    EXPECT_EQ(c->freeAttackState, 2);
    EXPECT_EQ(c->aimedAttackState, 3);
    ActorStateCollection::DestroyAll();
    // The name must match as a whole: plain Attack fills none of the three.
    ActorStateCollection* none = Load({State("Idle"), State("Attack")});
    EXPECT_EQ(none->aimedAttackState, -1);
    EXPECT_EQ(none->freeAttackState, -1);
    EXPECT_EQ(none->ridingAttackState, -1);
}

TEST_F(ActorStateTest, WalkBackPrefersTheUnderscoredName) {
    // The underscored state stands second and still wins, so list order does not decide here.
    ActorStateCollection* c = Load({State("WalkBack"), State("Walk_Back")});
    EXPECT_EQ(c->walkBackState, 1);
}

TEST_F(ActorStateTest, FindVariantPicksTheStateThatSuitsTheCharacter) {
    // One action (navigation 4) in several variants; state 0 is asked for.
    ActorStateCollection* c = Load({
        State("Ask", {{"navigationActionList", 4}, {"weaponType", 1}}),                         // 0
        State("Female", {{"navigationActionList", 4}, {"weaponType", 2}, {"gender", 2}}),       // 1
        State("Hand", {{"navigationActionList", 4}, {"weaponType", 6}, {"Facing", 1}}),         // 2
        State("HandEither", {{"navigationActionList", 4}, {"weaponType", 6}, {"Facing", 2}}),   // 3
        State("HandEither2", {{"navigationActionList", 4}, {"weaponType", 6}, {"Facing", 2}}),  // 4
        State("Rifle", {{"navigationActionList", 4}, {"weaponType", 10}, {"customWeapon", 3}}), // 5
        State("Rifle3",
              {{"navigationActionList", 4}, {"weaponType", 10}, {"customWeapon", 3}}), // 6
        State("Other", {{"navigationActionList", 9}, {"weaponType", 2}}),              // 7
    });
    // Weapon type 10 without a custom weapon misses Rifle and Rifle3, which want 3, and falls back
    // to type 6. Among states 2 to 4 the last with facing 2 wins, giving 4, unless facing 1 is
    // asked, giving 2. With custom weapon 3 the first exact match, 5, is taken over 6. State 7 has
    // weapon type 2 but another action, so it is not offered to the fourth case.
    struct Case {
        int32_t gender, weaponType, customWeapon, facing, expected;
    } cases[] = {
        {0, 1, 0, -1, 0},  // the state itself fits
        {0, -1, 0, 7, 0},  // no alternative has the asked facing: the request stays
        {2, 2, 0, -1, 1},  // exact alternative
        {0, 2, 0, -1, 0},  // the female variant does not suit: the request stays
        {0, 10, 0, -1, 4}, // type 10 takes type 6, the last facing-fit (facing 2 for any)
        {0, 10, 0, 1, 2},  // ... or the one of that facing
        {0, 10, 3, -1, 5}, // an exact match of type 10 wins at once
        {0, 7, 0, -1, 0},  // nothing fits
    };
    for (const Case& k : cases)
        EXPECT_EQ(c->FindVariant(0, k.gender, k.weaponType, k.customWeapon, -1, 0, k.facing),
                  k.expected)
            << k.gender << " " << k.weaponType << " " << k.customWeapon << " " << k.facing;
}

// The state asked for can be drawn too, along with its two alternatives. 3000 draws over three
// states average 1000 each with a standard deviation of about 26, so 120 is a wide margin, and the
// fixed seed makes the run repeatable.
TEST_F(ActorStateTest, RandomAlternativeTakesEachStateAlike) {
    ActorStateCollection* c = Load({State("A"), State("B"), State("C")});
    RandomSeed(1234);
    int seen[3] = {0, 0, 0};
    for (int i = 0; i < 3000; ++i) ++seen[c->PickRandomAlternative(1)];
    for (int n : seen) EXPECT_NEAR(n, 1000, 120);
}

// A null machine still yields a usable collection, whose lookups report nothing found.
TEST_F(ActorStateTest, NoMachineGivesAnEmptyCollection) {
    ActorStateCollection* c = ActorStateCollection::GetOrCreate(nullptr);
    EXPECT_EQ(c->GetStateCount(), 0);
    EXPECT_EQ(c->idleState, -1);
    EXPECT_EQ(c->actionTable[1], -1);
    EXPECT_EQ(c->FindStateByName(PooledString("Idle")), nullptr);
}

} // namespace

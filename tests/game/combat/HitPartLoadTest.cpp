// Hit parts built from body-part records on a character's model: the dummies found by name,
// spheres where the second dummy is missing, parts without their first dummy left out, the
// factor from percent, and the reaction states found by label and looked up by health.
#include "game/characters/BodyPartRecord.h"
#include "game/combat/Damage.h"
#include "game/combat/DamageReceiver.h"
#include "tests/game/combat/WeaponFixture.h"

namespace {

// Adds a small state machine and health to the weapon fixture's owner, so that labels in the
// records can be resolved to states.
class HitPartLoadTest : public WeaponTest {
protected:
    void SetUp() override {
        // Comes first, because the lines below work on the owner and the registry that the base
        // fixture supplies.
        WeaponTest::SetUp();
        // The numbers 40 to 43 are what the tests later expect in a part's reactions. Stand has no
        // label and is not the target of a reaction.
        Load({State("Stand", {{"navigationActionList", 0}}),
              State("ShotFront", {{"navigationActionList", 40}, {"StateLabel", 40}}),
              State("ShotFrontHurt", {{"navigationActionList", 41}, {"StateLabel", 41}}),
              State("ShotFrontDie", {{"navigationActionList", 42}, {"StateLabel", 42}}),
              State("StabBack", {{"navigationActionList", 43}, {"StateLabel", 43}})});
        owner.InitStateMachine(registry.GetMachine(0));
        // The health of 100 is the start from which the tests below count down.
        owner.InitDamage(100.0f, 1, &owner);
    }
    void TearDown() override {
        // The list is static and outlives the fixture, so receivers left in it would be met by the
        // next test.
        DamageReceiver::receivers.ClearAll();
        WeaponTest::TearDown();
    }
    // The factor is given in percent. The fixed radius of 0.25 shows up squared in the part, as
    // 0.0625.
    static BodyPartRecord Record(const char* dummy0, const char* dummy1, float mult) {
        BodyPartRecord record;
        record.dummy0 = PooledString(dummy0);
        record.dummy1 = PooledString(dummy1);
        record.radius = 0.25f;
        record.damageMult = mult;
        return record;
    }
    const SceneNode* Dummy(const char* name) const {
        // Uses the result without a check, so the name must be one that the model has.
        return ownerModel->FindDummy(PooledString(name), 0)->node;
    }
    const char* Named(const ActorStateDef* state) const {
        // No state gives an empty text, so a missing reaction fails as a plain mismatch of
        // strings.
        return state ? state->GetData()->name->c_str() : "";
    }
};

} // namespace

TEST_F(HitPartLoadTest, PartsTakeTheirDummiesAndPartsWithoutTheFirstAreLeftOut) {
    // The second record is dropped for its missing first dummy, so records 0, 2 and 3 become parts
    // 0, 1 and 2. A part's index is therefore not its record's index.
    std::vector<BodyPartRecord> records = {
        Record("Hip_Dummy", "Back_Dummy", 100.0f), Record("No_Such_Dummy", "Hip_Dummy", 300.0f),
        Record("Fist_Dummy", "", 250.0f), Record("Tool_Dummy", "Missing_Dummy", 50.0f)};
    owner.LoadHitParts(records);
    ASSERT_EQ(owner.parts.size(), 3u);
    EXPECT_EQ(owner.parts[0].nodeA, Dummy("Hip_Dummy"));
    EXPECT_EQ(owner.parts[0].nodeB, Dummy("Back_Dummy"));
    EXPECT_FLOAT_EQ(owner.parts[0].damageFactor, 1.0f);
    EXPECT_FLOAT_EQ(owner.parts[0].radiusSquared, 0.0625f);
    EXPECT_EQ(owner.parts[1].nodeA, Dummy("Fist_Dummy"));
    // An empty name here and an unknown name in the next part both end as a null second node,
    // which makes the part a sphere.
    EXPECT_EQ(owner.parts[1].nodeB, nullptr);
    EXPECT_FLOAT_EQ(owner.parts[1].damageFactor, 2.5f);
    EXPECT_EQ(owner.parts[2].nodeB, nullptr);
    for (const HitPart& part : owner.parts)
        for (int32_t reaction : part.reactions) EXPECT_EQ(reaction, -1);

    // An empty list keeps the parts; a new list replaces them.
    owner.LoadHitParts({});
    EXPECT_EQ(owner.parts.size(), 3u);
    owner.LoadHitParts({Record("Tool_Dummy", "", 100.0f)});
    ASSERT_EQ(owner.parts.size(), 1u);
    EXPECT_EQ(owner.parts[0].nodeA, Dummy("Tool_Dummy"));
}

TEST_F(HitPartLoadTest, ReactionsAreFoundByLabelAndChosenByHealthSideAndKind) {
    BodyPartRecord record = Record("Hip_Dummy", "Back_Dummy", 100.0f);
    // Reactions stand in threes: hit, hit when hurt, kill. Slots 6 to 8 answer the arguments
    // (true, false) and slots 3 to 5 answer (false, true).
    record.reactions[6].stateLabel = PooledString("ShotFront");
    record.reactions[7].stateLabel = PooledString("ShotFrontHurt");
    record.reactions[8].stateLabel = PooledString("ShotFrontDie");
    record.reactions[3].stateLabel = PooledString("StabBack");
    // No state carries this label, so the slot resolves to -1, just like one that was left empty.
    record.reactions[4].stateLabel = PooledString("NoSuchState");
    owner.LoadHitParts({record});
    ASSERT_EQ(owner.parts.size(), 1u);
    EXPECT_EQ(owner.parts[0].reactions[6], 40);
    EXPECT_EQ(owner.parts[0].reactions[3], 43);
    EXPECT_EQ(owner.parts[0].reactions[4], -1);
    EXPECT_EQ(owner.parts[0].reactions[0], -1);

    EXPECT_STREQ(Named(owner.GetHitReactionByHealth(0, true, false)), "ShotFront");
    EXPECT_STREQ(Named(owner.GetKillReaction(0, true, false)), "ShotFrontDie");
    EXPECT_STREQ(Named(owner.GetHitReactionByHealth(0, false, true)), "StabBack");
    // Out of 100, this is low enough to move the choice one slot on: from 6 to 7 for the first
    // pair of arguments and from 3 to 4 for the second, where the unknown label gives no state.
    owner.health = 79.0f;
    EXPECT_STREQ(Named(owner.GetHitReactionByHealth(0, true, false)), "ShotFrontHurt");
    // A reaction without a state, and parts outside the list, give none.
    EXPECT_EQ(owner.GetHitReactionByHealth(0, false, true), nullptr);
    EXPECT_EQ(owner.GetHitReactionByHealth(0, false, false), nullptr);
    // There is one part, so 1 is just past the end.
    EXPECT_EQ(owner.GetKillReaction(1, true, false), nullptr);
    EXPECT_EQ(owner.GetKillReaction(-1, true, false), nullptr);

    // A receiver of something that is no character has no reactions.
    Entity prop;
    DamageReceiver crate;
    crate.InitDamage(10.0f, 1, &prop);
    // With the same parts, index and reaction are valid, so the null can come only from the owner
    // being no character.
    crate.parts = owner.parts;
    EXPECT_EQ(crate.GetKillReaction(0, true, false), nullptr);
}

TEST_F(HitPartLoadTest, TheCharactersStepRunsItsDamageOverTimeAndRefitsItsBounds) {
    owner.LoadHitParts({Record("Hip_Dummy", "Back_Dummy", 100.0f)});
    // Deliberately far too large, so that the refit in the character's step is visible.
    owner.boundRadius = 50.0f;
    Damage burn;
    burn.hitId = -1;
    burn.Heat = 10.0f;
    // Heat 10 over two steps takes 5 in each: health goes from 100 to 95 and then to 90, after
    // which the burn is gone.
    burn.durationMs = 2 * DamageReceiver::DamageStepMs();
    owner.ApplyDamage(nullptr, burn, false, nullptr);
    owner.Update(uint32_t(DamageReceiver::DamageStepMs()));
    EXPECT_FLOAT_EQ(owner.health, 95.0f);
    owner.Update(uint32_t(DamageReceiver::DamageStepMs()));
    EXPECT_FLOAT_EQ(owner.health, 90.0f);
    EXPECT_EQ(owner.GetDamageOverTime(), nullptr);
    // The two dummies stand at the model's origin: the bounds shrink to them.
    EXPECT_EQ(owner.boundRadius, 0.0f);
}

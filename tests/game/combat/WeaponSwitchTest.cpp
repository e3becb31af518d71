/*
 * Runs a weapon owner through weapon switches in fixed 40 ms steps and checks the switch state,
 * the character's state, the sounds and where each weapon model hangs. The fixture loads a small
 * state machine and arms the owner with two weapons, slot 0 in hand. A test then makes a request
 * and calls Step, which sets the animation's end flag before it runs the weapon update, so the
 * test decides when a holster or draw wait is over.
 */
#include "game/characters/actor/ActorStateDef.h"
#include "tests/game/combat/WeaponFixture.h"

namespace {

// Each test starts in Stand with slot 0 selected. The standing states are marked ClassA and the
// walking ones ClassB, which decides what movement a running holster or draw puts up with.
class WeaponSwitchTest : public WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        Load({
            State("Stand", {{"navigationActionList", 0}}),
            State("Walk", {{"navigationActionList", 2}}),
            State("HolsterStand", {{"navigationActionList", 13}, {"StateLabel", 13}}),
            State("DrawStand", {{"navigationActionList", 12}, {"StateLabel", 12}}),
            State("HolsterWalk", {{"navigationActionList", 15}, {"StateLabel", 15}}),
            State("DrawWalk", {{"navigationActionList", 14}, {"StateLabel", 14}}),
        });
        // The machine has to be in place before the Flags calls below, since they write into the
        // state definitions reached through the owner.
        owner.InitStateMachine(registry.GetMachine(0));
        // The holster and draw states hold the weapon while their animation runs.
        Flags("HolsterStand", ActorStateDef::ClassA | ActorStateDef::HoldsWeaponB);
        // Holster states carry HoldsWeaponB and draw states HoldsWeaponA. Stand and Walk are given
        // neither, so a switch that starts from them has no animation to wait for.
        Flags("DrawStand", ActorStateDef::ClassA | ActorStateDef::HoldsWeaponA);
        Flags("HolsterWalk", ActorStateDef::ClassB | ActorStateDef::HoldsWeaponB);
        Flags("DrawWalk", ActorStateDef::ClassB | ActorStateDef::HoldsWeaponA);
        WeaponDef& hip = Gun();
        WeaponDef& other = Gun();
        // A dummy of its own lets this weapon stay put away while the other hangs on the hip. With
        // a shared dummy one would push the other off.
        other.propWeaponDummy = PooledString("Back_Dummy");
        Equip({&hip, &other});
        owner.SelectWeapon(0, false, false);
        owner.SetState(Index("Stand"), true);
        // Must come last: it drops whatever the setup started, so the lists compared in the tests
        // hold only the animations of the switch itself.
        owner.started.clear();
    }
    // Replaces the whole flag word of the state and does not add to it, so pass all the flags a
    // state needs in one call.
    void Flags(const char* state, uint32_t flags) {
        owner.GetStateDef(Index(state))->flags = flags;
    }
    // One step; the character's animation has ended when told.
    void Step(bool ended = false) {
        // Written on each step, so an ended animation lasts for one step only. The update may set
        // the flag again itself, which a test can read afterwards.
        owner.player.finished = ended;
        owner.UpdateWeapons(40);
    }
    bool In(const char* state) const { return owner.stateIndex == Index(state); }
};

TEST_F(WeaponSwitchTest, ASwitchHolstersThenDraws) {
    // The second argument is the wish to skip the holster. With false, the first step enters the
    // holster state and slot 0 stays current until that animation ends.
    owner.RequestWeaponSwitch(1, false);
    Step();
    EXPECT_TRUE(In("HolsterStand"));
    EXPECT_EQ(owner.GetSwitchState(), WeaponHandler::SwitchHolstering);
    Step();
    Step();
    EXPECT_EQ(owner.GetCurrent(), owner.GetSlot(0)) << "waits for the holster animation";
    // Without a sound manager no sound holds its slot: each one played lands in slot 0.
    EXPECT_EQ(owner.GetSoundPlayer().GetSlotLabel(0), PooledString("holster_snd"));
    EXPECT_FALSE(owner.GetSoundPlayer().WasPlayed(1));
    // This one step does the whole exchange: slot 0 goes to the hip, slot 1 comes to the hand and
    // the draw state begins.
    Step(true);
    EXPECT_TRUE(In("DrawStand"));
    EXPECT_EQ(owner.GetCurrent(), owner.GetSlot(1));
    EXPECT_EQ(owner.GetPreviousIndex(), 0);
    EXPECT_TRUE(HangsOn(owner.GetSlot(0)->model, ownerModel, "Hip_Dummy"));
    EXPECT_TRUE(HangsOn(owner.GetSlot(1)->model, ownerModel, "Weapon_Dummy"));
    EXPECT_TRUE(owner.GetSlot(1)->model->visible);
    // The draw has not ended here, so the switch has to stay in SwitchDrawing. The next step
    // reports the end, which returns it to idle and resets the request to -1.
    Step();
    EXPECT_EQ(owner.GetSwitchState(), WeaponHandler::SwitchDrawing);
    Step(true);
    EXPECT_EQ(owner.GetSwitchState(), WeaponHandler::SwitchIdle);
    EXPECT_EQ(owner.GetRequestedIndex(), -1);
    // Exactly two entries also prove that the waiting steps did not start the holster animation
    // again.
    EXPECT_EQ(owner.started, (std::vector<std::string>{"HolsterStand_anim", "DrawStand_anim"}));
    EXPECT_EQ(owner.GetSoundPlayer().GetSlotLabel(0), PooledString("draw_snd"));
}

TEST_F(WeaponSwitchTest, AMovementTheStateDoesNotAllowCutsTheWaitShort) {
    owner.RequestWeaponSwitch(1, false);
    Step();
    owner.move = 1; // the stick asks for walking; the holster state is a standing one
    // The animation has not ended, yet the exchange happens, because HolsterStand is ClassA and
    // the owner now walks. The draw state is picked by the movement of this moment, hence DrawWalk
    // and not DrawStand.
    Step();
    EXPECT_EQ(owner.GetCurrent(), owner.GetSlot(1));
    EXPECT_TRUE(In("DrawWalk"));
    Step();
    EXPECT_EQ(owner.GetSwitchState(), WeaponHandler::SwitchDrawing) << "walking is allowed there";
    owner.move = 0;
    // Standing still does not fit the ClassB draw state. Step clears the finished flag before the
    // update, so the true value read below was set by the update.
    Step();
    EXPECT_EQ(owner.GetSwitchState(), WeaponHandler::SwitchIdle);
    EXPECT_TRUE(owner.player.finished) << "the draw is cut short";
}

TEST_F(WeaponSwitchTest, SkippingTheHolsterOnlyDraws) {
    owner.RequestWeaponSwitch(1, true);
    Step(); // the standing state does not hold the weapon: no wait
    EXPECT_EQ(owner.GetCurrent(), owner.GetSlot(1));
    EXPECT_EQ(owner.started, std::vector<std::string>{"DrawStand_anim"});
}

// No holster animation plays although the request does not ask to skip it: the weapon is already
// put away, and a single step reaches the draw.
TEST_F(WeaponSwitchTest, AHolsteredWeaponIsSelectedAtOnce) {
    owner.SetHolstered(true);
    EXPECT_TRUE(HangsOn(owner.GetSlot(0)->model, ownerModel, "Hip_Dummy"));
    owner.RequestWeaponSwitch(1, false);
    Step();
    EXPECT_EQ(owner.GetSwitchState(), WeaponHandler::SwitchDrawing);
    EXPECT_EQ(owner.GetCurrent(), owner.GetSlot(1));
    EXPECT_TRUE(HangsOn(owner.GetSlot(1)->model, ownerModel, "Back_Dummy")) << "stays put away";
    EXPECT_EQ(owner.started, std::vector<std::string>{"DrawStand_anim"});
    // Clearing the holstered mark is what moves the selected weapon from its dummy to the hand;
    // finishing the switch is not needed for it.
    owner.SetHolstered(false);
    EXPECT_TRUE(HangsOn(owner.GetSlot(1)->model, ownerModel, "Weapon_Dummy"));
}

TEST_F(WeaponSwitchTest, WeaponsSharingAHolsterDummyTakeTurns) {
    // Both new weapons keep the dummy that Gun gives them, Hip_Dummy, unlike the pair from the
    // setup.
    WeaponDef& a = Gun();
    WeaponDef& b = Gun();
    Equip({&a, &b});
    owner.SelectWeapon(0, false, false);
    owner.SelectWeapon(1, false, false);
    // The first went to the hip, then gave way to the second, which went on to the hand.
    EXPECT_FALSE(owner.GetSlot(0)->model->isAttached);
    EXPECT_FALSE(owner.GetSlot(0)->model->visible);
    EXPECT_TRUE(HangsOn(owner.GetSlot(1)->model, ownerModel, "Weapon_Dummy"));
    // Weapon 1 takes the hip again, and weapon 0 stays unattached because the dummy has room for
    // one model.
    owner.SetHolstered(true);
    EXPECT_TRUE(HangsOn(owner.GetSlot(1)->model, ownerModel, "Hip_Dummy"));
    EXPECT_FALSE(owner.GetSlot(0)->model->isAttached);
    // Drawing without a switch plays the draw sound and waits for the draw state.
    owner.BeginDraw();
    // No other slot was requested, so this wait has a state of its own, apart from SwitchDrawing.
    EXPECT_EQ(owner.GetSwitchState(), WeaponHandler::DrawOnly);
    EXPECT_EQ(owner.GetSoundPlayer().GetSlotLabel(0), PooledString("draw_snd"));
}

TEST_F(WeaponSwitchTest, TheWeaponModelDrawsThenIdles) {
    auto* model = static_cast<AnimatedModelInstance*>(owner.GetSlot(0)->model);
    EXPECT_EQ(owner.GetSlot(0)->modelAnimIndex, WeaponHandler::DrawAnim);
    ASSERT_NE(model->player, nullptr);
    EXPECT_FALSE(model->player->looping);
    // Twelve steps make 480 ms. The draw does not loop, so it can end and hand over to the looping
    // idle animation.
    for (int i = 0; i < 12; ++i) Step(); // past the 400 ms of the draw
    EXPECT_EQ(owner.GetSlot(0)->modelAnimIndex, WeaponHandler::IdleAnim);
    EXPECT_TRUE(model->player->looping);
    // Holstered, the weapon hangs with its holster animation and does not go back to idle.
    owner.SetHolstered(true);
    for (int i = 0; i < 12; ++i) Step();
    EXPECT_EQ(owner.GetSlot(0)->modelAnimIndex, WeaponHandler::HolsterAnim);
}

TEST_F(WeaponSwitchTest, OthersUpdatesChangeNothing) {
    for (Actor::Kind kind : {Actor::Kind::Npc, Actor::Kind::Vehicle}) {
        WeaponOwner other{kind};
        other.SetModel(Instance("owner.zor"));
        other.SetOwner(&other);
        other.InitStateMachine(registry.GetMachine(0));
        other.SetState(Index("Stand"), true);
        other.AllocateSlots(2);
        other.SetWeapon(0, &definitions[0]);
        other.SetWeapon(1, &definitions[1]);
        other.SelectWeapon(0, false, false);
        auto* model = static_cast<AnimatedModelInstance*>(other.GetSlot(0)->model);
        // Taken after the selection, so any change in the later comparison could only come from
        // the three updates.
        const int32_t time = model->player->elapsedTime;
        other.RequestWeaponSwitch(1, true);
        for (int i = 0; i < 3; ++i) other.UpdateWeapons(40);
        EXPECT_EQ(model->player->elapsedTime, time);
        // As the updates do nothing for these kinds, this value was set by the request itself,
        // even though it asked to skip the holster.
        EXPECT_EQ(other.GetSwitchState(), WeaponHandler::SwitchHolstering);
        EXPECT_EQ(other.GetCurrent(), other.GetSlot(0));
        // The slots are emptied and the model taken off while this owner still exists; it goes out
        // of scope at the end of each pass.
        other.AllocateSlots(0);
        other.SetModel(nullptr);
    }
}

} // namespace

namespace {

TEST_F(WeaponSwitchTest, WeaponsHideAndShowWithTheirOwner) {
    owner.SelectWeapon(1, false, false); // slot 0 now hangs on the hip
    owner.SetHidden(true);
    // Selecting under a hidden owner still moves the models between hand and dummy, but must not
    // make either of them visible.
    owner.SelectWeapon(0, false, false);
    EXPECT_TRUE(HangsOn(owner.GetSlot(0)->model, ownerModel, "Weapon_Dummy"));
    EXPECT_FALSE(owner.GetSlot(0)->model->visible) << "a hidden owner shows no weapon";
    EXPECT_FALSE(owner.GetSlot(1)->model->visible);
    owner.SetHidden(false);
    owner.SetWeaponsHidden(false);
    EXPECT_TRUE(owner.GetSlot(0)->model->visible);
    EXPECT_TRUE(owner.GetSlot(1)->model->visible) << "the holstered one on its dummy";
    // Detaching hides the models too, but leaves them in their slots, which is why they can still
    // be asked below.
    owner.DetachAllModels();
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(owner.GetSlot(i)->model->isAttached) << i;
        EXPECT_FALSE(owner.GetSlot(i)->model->visible) << i;
    }
}

} // namespace

namespace {

TEST_F(WeaponSwitchTest, HidingTheCharacterHidesTheWeaponInHandAndTheHolsteredOne) {
    owner.SelectWeapon(1, false, false); // slot 0 now hangs on the hip
    // No call to SetWeaponsHidden is made here: hiding and showing the character has to reach both
    // weapons by itself.
    owner.SetHidden(true);
    EXPECT_FALSE(owner.GetSlot(1)->model->visible) << "in hand";
    EXPECT_FALSE(owner.GetSlot(0)->model->visible) << "holstered";
    owner.SetHidden(false);
    EXPECT_TRUE(owner.GetSlot(1)->model->visible);
    EXPECT_TRUE(owner.GetSlot(0)->model->visible);
}

} // namespace

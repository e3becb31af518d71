#include "engine/core/StateMachineData.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/characters/bones/BoneAimController.h"
#include "scene/animation/Animation.h"
#include "tests/game/combat/WeaponFixture.h"

namespace {

constexpr int32_t Timed = 1;

// A character that may be aiming and counts its calls to stop.
class AimingOwner : public WeaponOwner {
public:
    using WeaponOwner::WeaponOwner;
    bool IsAiming() override { return aiming; }
    bool StopAiming() override {
        ++stops;
        return true;
    }
    bool aiming = false;
    int32_t stops = 0;
};

class ActorWeaponHooksTest : public WeaponTest {
protected:
    // The reload states; the standing one reloads on its timeline when told.
    void LoadStates(bool timedReload) {
        std::vector<W::Track> reloadTracks;
        if (timedReload) reloadTracks.push_back(Track("RELOAD_", {Ev(500, 0, 0)}));
        Load({
            State("Stand", {{"navigationActionList", 0}}),
            State("Reload", {{"StateLabel", 24}}, reloadTracks),
            State("RideReload", {{"StateLabel", 63}}),
            State("CoverOne", {{"StateType", 1}, {"coverTypeList", 1}}),
            State("CoverTwo", {{"StateType", 1}, {"coverTypeList", 2}}),
            State("CoverReload", {{"StateType", 1}, {"StateLabel", 22}}),
            State("CoverOneReload", {{"StateType", 1}, {"StateLabel", 23}}),
            State("CoverAim", {{"StateType", 1}}, {Trigger(0, 0, 1000)},
                  {To("CoverOne", 27, Timed)}),
            State("CoverAimStuck", {{"StateType", 1}}),
            State("Busy", {{"navigationActionList", 0}}),
        });
        actor.InitStateMachine(registry.GetMachine(0));
        actor.GetStateDef(Index("CoverAim"))->flags |= ActorStateDef::Attack;
        actor.GetStateDef(Index("CoverAimStuck"))->flags |= ActorStateDef::Attack;
        actor.SetModel(ownerModel);
        actor.SetOwner(&actor);
        WeaponDef& gun = Gun();
        gun.reloadEndSound = PooledString("click");
        actor.AllocateSlots(1);
        actor.SetWeapon(0, &gun);
        actor.SelectWeapon(0, false, false);
    }
    void TearDown() override {
        actor.AllocateSlots(0);
        actor.SetModel(nullptr);
        WeaponTest::TearDown();
    }
    // Starts a reload with two rounds left in state `from`; where it went, and the rounds.
    std::pair<bool, int32_t> Reload(const char* from, const char* to) {
        actor.SetState(Index(from), true);
        actor.GetSlot(0)->rounds = 2;
        actor.StartReload();
        return {actor.stateIndex == Index(to), actor.GetSlot(0)->rounds};
    }

    AimingOwner actor{Actor::Kind::Npc};
};

TEST_F(ActorWeaponHooksTest, AReloadPlaysTheActionOfWhereTheCharacterIs) {
    LoadStates(false);
    EXPECT_EQ(Reload("Stand", "Reload"), std::make_pair(true, 6));
    // Without a sound manager no sound holds its slot: the last one played is in slot 0.
    EXPECT_EQ(actor.GetSoundPlayer().GetSlotLabel(0), PooledString("click"));
    actor.ridden = &actor;
    EXPECT_EQ(Reload("Stand", "RideReload"), std::make_pair(true, 6));
    actor.ridden = nullptr;
    actor.SetMoveMode(Actor::ModeCover);
    EXPECT_EQ(Reload("CoverOne", "CoverOneReload"), std::make_pair(true, 6));
    EXPECT_EQ(Reload("CoverTwo", "CoverReload"), std::make_pair(true, 6));
    // A holstered weapon is drawn for it.
    actor.SetHolstered(true);
    EXPECT_EQ(Reload("CoverTwo", "CoverReload"), std::make_pair(true, 6));
    EXPECT_FALSE(actor.IsHolstered());
}

TEST_F(ActorWeaponHooksTest, AStateWithReloadEventsReloadsOnItsTimeline) {
    LoadStates(true);
    EXPECT_EQ(Reload("Stand", "Reload"), std::make_pair(true, 2));
}

TEST_F(ActorWeaponHooksTest, SomeStatesStartNoReload) {
    LoadStates(false);
    actor.reloadInCoverPending = true;
    EXPECT_EQ(Reload("Stand", "Stand"), std::make_pair(true, 2)) << "one already waits for cover";
    actor.reloadInCoverPending = false;
    for (uint32_t flag : {ActorStateDef::Reload, ActorStateDef::NotInterruptible}) {
        actor.GetStateDef(Index("Busy"))->flags = flag;
        EXPECT_EQ(Reload("Busy", "Busy"), std::make_pair(true, 2)) << flag;
    }
}

TEST_F(ActorWeaponHooksTest, AimingFromCoverIsLeftBeforeTheReload) {
    LoadStates(false);
    actor.SetMoveMode(Actor::ModeCover);
    actor.aiming = true;
    // No transition takes the leave event: nothing waits, nothing reloads.
    EXPECT_EQ(Reload("CoverAimStuck", "CoverAimStuck"), std::make_pair(true, 2));
    EXPECT_FALSE(actor.reloadInCoverPending);
    EXPECT_EQ(actor.stops, 0);
    // The event leaves the aim state; the reload waits for the character to be back in cover.
    EXPECT_EQ(Reload("CoverAim", "CoverOne"), std::make_pair(true, 2));
    EXPECT_TRUE(actor.reloadInCoverPending);
    EXPECT_EQ(actor.stops, 1);
    // Aiming in a cover state that is no aim state only stops aiming.
    actor.reloadInCoverPending = false;
    EXPECT_EQ(Reload("CoverTwo", "CoverTwo"), std::make_pair(true, 2));
    EXPECT_TRUE(actor.reloadInCoverPending);
}

TEST_F(ActorWeaponHooksTest, TheAimLayerAnswersThroughTheController) {
    LoadStates(false);
    EXPECT_EQ(actor.MapOverlayTime(500), 0);
    EXPECT_TRUE(actor.IsShootOverlayPlaying());
    EXPECT_EQ(actor.GetShootOverlayLength(), 0);
    actor.StartShootOverlay(true);
    actor.OnShotOverlayFired();
    actor.SetAimSpeed(2.0f); // nothing to set
    auto aim = std::make_shared<BoneAimController>(&actor);
    ownerModel->SetController(aim);
    actor.aimController = aim;
    EXPECT_EQ(actor.MapOverlayTime(500), 500) << "no overlay animation";
    aim->SetAimAnimation(AnimationCache::GetInstance()->GetAnimation(PooledString("spin.anim")), 0);
    EXPECT_EQ(actor.GetShootOverlayLength(), 400);
    actor.SetAimSpeed(1.0f);
    EXPECT_EQ(actor.MapOverlayTime(500), 100);
    actor.SetAimSpeed(0.5f);
    EXPECT_EQ(actor.MapOverlayTime(500), 250);
    // The layer runs on the clock of the model's player.
    AnimationPlayer* clock = ownerModel->EnsurePlayer();
    clock->elapsedTime = 1000;
    actor.StartShootOverlay(true);
    EXPECT_EQ(actor.GetShootOverlayStart(), 1000);
    EXPECT_EQ(aim->aimWeight, 1.0f);
    clock->elapsedTime = 1799; // 399 ms of the layer at half speed
    EXPECT_TRUE(actor.IsShootOverlayPlaying());
    clock->elapsedTime = 1800;
    EXPECT_FALSE(actor.IsShootOverlayPlaying());
    actor.OnShotOverlayFired();
    EXPECT_TRUE(aim->forceAimUpdate);
}

TEST_F(ActorWeaponHooksTest, AHolsteredAttackOfThePlayerDrawsWithTheSwitchStates) {
    Load({State("Stand", {{"navigationActionList", 0}}),
          State("Shoot", {{"navigationActionList", 15}})});
    owner.InitStateMachine(registry.GetMachine(0));
    owner.SetState(Index("Stand"), true);
    Equip({&Gun()});
    owner.SelectWeapon(0, false, false);
    owner.SetHolstered(true);
    EXPECT_EQ(owner.SetState(Index("Shoot"), true), 0);
    EXPECT_EQ(owner.GetSwitchState(), WeaponHandler::DrawOnly);
    EXPECT_EQ(owner.GetSoundPlayer().GetSlotLabel(0), PooledString("draw_snd"));
}

} // namespace

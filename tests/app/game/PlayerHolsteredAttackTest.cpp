// An attack asked for while the player's rifle is holstered, over the demo level with the real
// player and its controller: the rifle comes out and stays out through the combat time, and
// with a hardware pad the fire control's state can refuse the draw.
#include "app/game/Game.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/combat/WeaponDef.h"
#include "gui/TouchManager.h"
#include "tests/app/game/DemoGameplayTest.h"

namespace {

constexpr int32_t RifleType = 2;
constexpr int32_t NoDrawAction = 22;
constexpr int32_t FireKey = 5;
constexpr int32_t Finger = 2;

class PlayerHolsteredAttackTest : public DemoGameplayTest {
protected:
    void SetUp() override {
        DemoGameplayTest::SetUp();
        if (HasFatalFailure()) return;
        rifle.weaponType = RifleType;
        rifle.clipSize = 6;
        player->AllocateSlots(1);
        player->SetWeapon(0, &rifle);
        player->GetSlot(0)->owned = true;
        player->SelectWeapon(0, false, false);
        // The demo's player on its own machine's idle state.
        ASSERT_EQ(player->SetStateByLabel(PooledString("Idle")), 1);
        player->SetHolstered(true);
        attack = AttackState();
        ASSERT_GE(attack, 0) << "the player's machine has an attack state";
    }
    void TearDown() override {
        if (TouchManager* touches = TouchManager::GetInstance()) touches->ClearTouches();
        if (game) {
            game->hardwarePadInUse = false;
            game->touchPadMode = 0;
        }
        DemoGameplayTest::TearDown();
    }
    int32_t AttackState() const {
        for (int32_t i = 0; const ActorStateDef* state = player->GetStateDef(i); ++i) {
            if (state->Has(ActorStateDef::Attack) &&
                !(state->stateType == ActorStateDef::Navigation && state->action == NoDrawAction))
                return i;
        }
        return -1;
    }
    void RunMs(int32_t ms) {
        for (int32_t t = 0; t < ms; t += Game::NominalStepMs) Frame();
    }

    WeaponDef rifle;
    int32_t attack = -1;
};

// The demo's machine has no draw state, whose weapon event would take the rifle out at the end
// of the draw: the test takes it out there. The controller's calm then waits for the combat
// time before it puts the rifle away.
TEST_F(PlayerHolsteredAttackTest, TheAttackDrawsTheRifleWhichStaysOutThroughTheCombatTime) {
    EXPECT_EQ(player->SetState(attack, false), 0) << "the attack waits for the weapon";
    EXPECT_TRUE(player->inCombat);
    EXPECT_EQ(player->combatTimerMs, Player::CombatDurationMs);
    EXPECT_EQ(player->GetSwitchState(), WeaponHandler::DrawOnly);
    Frame();
    player->SetHolstered(false);
    const int32_t holsters = player->holsterCalls;
    RunMs(1000);
    EXPECT_FALSE(player->IsHolstered());
    EXPECT_EQ(player->holsterCalls, holsters) << "nothing puts it away in combat";
    EXPECT_TRUE(player->inCombat);
    RunMs(Player::CombatDurationMs);
    EXPECT_FALSE(player->inCombat);
    EXPECT_EQ(player->combatTimerMs, 0);
    EXPECT_GT(player->holsterCalls, holsters) << "after the combat time the rifle goes back";
}

// With a hardware pad, a fire control that the tutorial hides, or a touch on it while the touch
// pad acts as pointer keys, asks for no draw; without the pad neither matters.
TEST_F(PlayerHolsteredAttackTest, AHardwarePadDrawsOnlyForAShownAndUntouchedFireControl) {
    TouchManager* touches = TouchManager::GetInstance();
    const TouchRect fireZone{380.0f, 200.0f, 460.0f, 300.0f};
    if (!touches->FindKeyZoneByKey(FireKey)) touches->AddKeyZone(fireZone, FireKey);
    const TouchKeyZone* zone = touches->FindKeyZoneByKey(FireKey);
    ASSERT_NE(zone, nullptr);
    const auto x = int32_t((zone->rect.left + zone->rect.right) / 2.0f);
    const auto y = int32_t((zone->rect.top + zone->rect.bottom) / 2.0f);
    struct Case {
        bool pad;
        int32_t touchPadMode;
        bool fireHidden;
        bool fireTouched;
        bool draws;
    } cases[] = {
        {false, 1, true, true, true}, {true, 0, false, false, true}, {true, 1, false, false, true},
        {true, 0, false, true, true}, {true, 1, false, true, false}, {true, 0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "pad " << c.pad << " mode " << c.touchPadMode << " hidden " << c.fireHidden
                     << " touched " << c.fireTouched);
        game->hardwarePadInUse = c.pad;
        game->touchPadMode = c.touchPadMode;
        gameplay->SetTutorialMode(c.fireHidden);
        if (c.fireTouched) {
            touches->PushTouchDown(Finger, x, y);
            touches->Update();
        }
        player->inCombat = false;
        player->combatTimerMs = 0;
        const int32_t draws = player->drawCalls;
        EXPECT_EQ(player->SetState(attack, false), 0);
        EXPECT_EQ(player->inCombat, c.draws);
        EXPECT_EQ(player->drawCalls, draws + (c.draws ? 1 : 0));
        gameplay->SetTutorialMode(false);
        touches->ClearTouches();
        Frame();
    }
}

} // namespace

// The bandit on horseback on the road out of town over the built first level, driven by Game
// frames: seated on his own horse from the level's start, he leaves the player alone until he
// sees him; then he fires from the saddle, and his rounds hit. Shot, he slumps in
// the saddle, falls off and lies beside the horse, which stays. The bandits on foot take their
// rifles from the holster into the hand and put them back by their machine's own weapon events.
#include "engine/core/Random.h"
#include "game/ai/Npc.h"
#include "game/characters/PlayerController.h"
#include "game/characters/Vehicle.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/combat/ProjectilePool.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "scene/collision/CollisionMath.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/ModelInstance.h"
#include "tests/app/game/DemoGameplayTest.h"

#include <algorithm>
#include <cmath>

namespace {

// On the road west of the rider, within his sight; the crossing, beyond it.
const Vec3 BeforeTheRider{20.0f, 10.0f, 0.0f};
const Vec3 AtTheCrossing{0.0f, 10.0f, 0.0f};
constexpr int NoticeFrames = 600;
// The npc machine: the shot from the saddle, the slump of a rider killed in the
// saddle and his fall (drive actions); the draw and the holster on foot (labels).
constexpr int16_t RidingAttackLabel = 89;
constexpr int16_t SaddleDeathDriveAction = 42, SaddleFallDriveAction = 43;
constexpr int16_t DrawLabel = 12, HolsterLabel = 13;

class GameDemoRiderTest : public DemoGameplayTest {
protected:
    void SetUp() override {
        DemoGameplayTest::SetUp();
        if (HasFatalFailure()) return;
        rider = dynamic_cast<Npc*>(Named("BanditRider"));
        horse = dynamic_cast<Vehicle*>(Named("RiderHorse"));
        ASSERT_TRUE(rider && horse);
    }
    static int16_t Label(const Actor& who) {
        return who.currentState ? who.currentState->stateLabel : int16_t(-1);
    }
    static bool InDriveAction(const Actor& who, int16_t action) {
        return who.currentState && who.currentState->stateType == ActorStateDef::Drive &&
               who.currentState->action == action;
    }
    static SceneNode* GunMount(const WeaponInstance* gun) {
        SceneNode* root = gun && gun->model ? gun->model->GetNode(0) : nullptr;
        return root ? root->GetAttachTarget() : nullptr;
    }

    Npc* rider = nullptr;
    Vehicle* horse = nullptr;
};

} // namespace

TEST_F(GameDemoRiderTest, TheRiderSitsOnHisOwnHorseAndLeavesTheTownAlone) {
    EXPECT_EQ(rider->ridden, horse);
    EXPECT_EQ(horse->driver, rider);
    EXPECT_TRUE(InDriveAction(*rider, 0)) << "idle in the saddle";
    const WeaponInstance* gun = rider->WeaponHandler::GetCurrent();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->definition, dynamic_cast<WeaponDef*>(Named("BanditRevolver")));
    EXPECT_TRUE(rider->IsHolstered()) << "put away for the ride";
    // From the crossing the player is beyond his sight: he never fights.
    Place(AtTheCrossing);
    const float health = player->health;
    Frames(150);
    EXPECT_FALSE(rider->IsHostile());
    EXPECT_EQ(rider->target, nullptr);
    EXPECT_EQ(player->health, health);
    EXPECT_EQ(rider->ridden, horse);
}

// Seen with the revolver in hand, the player becomes the rider's target: he takes his revolver in
// hand and fires from the saddle, his rounds fly past his horse's head and hit, and he keeps his
// seat.
TEST_F(GameDemoRiderTest, SeenArmedThePlayerIsShotFromTheSaddle) {
    ProjectilePool* rounds = ProjectilePool::GetInstance();
    ASSERT_NE(rounds, nullptr);
    Place(BeforeTheRider);
    const float health = player->health;
    bool fired = false, flew = false;
    int frames = 0;
    for (; frames < NoticeFrames && player->health >= health; ++frames) {
        Frame();
        fired |= Label(*rider) == RidingAttackLabel;
        flew |= rounds->GetLiveCount() > 0;
    }
    EXPECT_LT(player->health, health) << "after " << frames << " frames";
    EXPECT_EQ(rider->target, player);
    EXPECT_TRUE(rider->IsHostile());
    EXPECT_FALSE(rider->IsHolstered()) << "the revolver in his hand";
    EXPECT_TRUE(fired) << "the shot from the saddle";
    EXPECT_TRUE(flew) << "his rounds fly";
    EXPECT_EQ(horse->health, horse->maxHealth) << "his horse is never in his way";
    EXPECT_EQ(rider->ridden, horse);
    EXPECT_EQ(horse->driver, rider);
}

// Standing in his sight, the player is fired at again and again: after each burst the rider, whose
// own rotation is only his seat's, still faces the player along his horse and fires the next.
TEST_F(GameDemoRiderTest, TheRiderKeepsFiringBurstsFromTheSaddle) {
    Place(BeforeTheRider);
    player->health = player->maxHealth = 1000.0f; // no fall, no quick-buy prompt
    int bursts = 0;
    int16_t previous = Label(*rider);
    for (int frames = 0; frames < NoticeFrames; ++frames) {
        Frame();
        const int16_t now = Label(*rider);
        if (now == RidingAttackLabel && previous != RidingAttackLabel) ++bursts;
        previous = now;
    }
    EXPECT_GE(bursts, 3);
    EXPECT_LT(player->health, 1000.0f);
    EXPECT_EQ(rider->ridden, horse);
    const Vec3 stable{36.0f, 10.0f, 0.0f};
    EXPECT_LT(collision::DistanceSquared(*horse->GetPosition(), stable), 0.01f)
        << "he fires from where he stands";
}

// Two rounds of the player's revolver kill him in the saddle: he slumps there for the death
// ride's time, falls, and lies on the ground beside his horse, which stays where it stood.
TEST_F(GameDemoRiderTest, ShotFromHisHorseTheRiderFallsAndTheHorseStays) {
    const Vec3 stable = *horse->GetPosition();
    Place(BeforeTheRider);
    player->inCombat = true;
    player->combatTimerMs = 5000;
    Frames(2);
    for (int shot = 0; shot < 2 && !rider->IsDead(); ++shot) {
        player->FireNow(rider, false);
        Frames(15);
    }
    ASSERT_TRUE(rider->IsDead());
    EXPECT_EQ(rider->ridden, horse) << "a body first slumps in the saddle";
    EXPECT_TRUE(InDriveAction(*rider, SaddleDeathDriveAction));
    bool fell = false;
    int frames = 0;
    for (; frames < 200 && rider->IsRiding(); ++frames) {
        Frame();
        fell |= InDriveAction(*rider, SaddleFallDriveAction);
    }
    EXPECT_TRUE(fell) << "the fall off the horse";
    EXPECT_FALSE(rider->IsRiding()) << "after " << frames << " frames";
    EXPECT_EQ(horse->driver, nullptr);
    Frames(10);
    ASSERT_NE(rider->currentState, nullptr);
    EXPECT_EQ(rider->currentState->index, rider->stateCollection->corpseState);
    const Vec3 body = *rider->GetPosition();
    EXPECT_LT(collision::DistanceSquared(body, stable), 9.0f) << "beside the horse";
    EXPECT_LT(std::fabs(body.z - stable.z), 0.5f) << "on the ground";
    EXPECT_FALSE(horse->IsDying() || horse->IsDead());
    EXPECT_FALSE(horse->IsHidden());
    EXPECT_LT(collision::DistanceSquared(*horse->GetPosition(), stable), 0.01f);
}

// A bandit's rifle goes from his hand to the holster halfway through his holster state, and back
// halfway through his draw: his machine's weapon events move it.
TEST_F(GameDemoRiderTest, ABanditOnFootDrawsAndHolstersHisRifle) {
    Npc* bandit = dynamic_cast<Npc*>(Named("BanditNorth"));
    ASSERT_NE(bandit, nullptr);
    const WeaponInstance* gun = bandit->WeaponHandler::GetCurrent();
    ASSERT_NE(gun, nullptr);
    ASSERT_FALSE(bandit->IsHolstered()) << "his rifle starts in hand";
    SceneNode* hand = GunMount(gun);
    ASSERT_NE(hand, nullptr);
    struct Case {
        const char* name;
        int16_t label;
        bool holstered;
    } cases[] = {{"holster", HolsterLabel, true}, {"draw", DrawLabel, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bandit->PlayAction(c.label);
        int frames = 0;
        for (; frames < 30 && Label(*bandit) != c.label; ++frames) Frame();
        ASSERT_EQ(Label(*bandit), c.label) << "after " << frames << " frames";
        EXPECT_NE(bandit->IsHolstered(), c.holstered) << "not yet at the start";
        for (frames = 0; frames < 30 && Label(*bandit) == c.label; ++frames) Frame();
        EXPECT_EQ(bandit->IsHolstered(), c.holstered);
        EXPECT_EQ(GunMount(gun) == hand, !c.holstered);
        // The rifle has no holster dummy on his body: put away, it is out of sight.
        EXPECT_EQ(gun->model->visible != 0, !c.holstered);
    }
}

// However the game's random sequence runs before the fight (the town's chests and plants draw
// from it at the load), every shot the rider starts from the saddle is fired: his attack state
// is over before a long aiming delay runs out and takes no fire event then, and a shot that
// did not start while he was still drawing his revolver is tried again.
TEST_F(GameDemoRiderTest, EveryShotFromTheSaddleIsFiredWhateverTheRandomSequence) {
    constexpr int Shifts = 12;
    for (int shift = 0; shift < Shifts; ++shift) {
        SCOPED_TRACE(::testing::Message() << "shifted by " << shift << " draws");
        if (shift > 0) {
            Restart();
            ASSERT_GT(RunToPlay(), 0);
            player = dynamic_cast<Player*>(World::GetInstance()->GetPlayer());
            rider = dynamic_cast<Npc*>(Named("BanditRider"));
            ASSERT_TRUE(player && rider);
        }
        for (int i = 0; i < shift; ++i) RandomNext();
        Place(BeforeTheRider);
        player->health = player->maxHealth = 1000.0f;
        int shotsStarted = 0, shotsUnfired = 0, fired = 0;
        bool shooting = false;
        int32_t shotsAtStart = 0;
        for (int frames = 0; frames < NoticeFrames; ++frames) {
            Frame();
            const bool now = rider->moveAction == AICharacter::MoveShoot;
            if (now && !shooting) {
                ++shotsStarted;
                shotsAtStart = rider->burstShotsLeft;
                fired = 0;
            }
            if (now) fired = std::max(fired, shotsAtStart - rider->burstShotsLeft);
            if (!now && shooting && fired == 0) ++shotsUnfired;
            shooting = now;
        }
        EXPECT_GE(shotsStarted, 3);
        EXPECT_EQ(shotsUnfired, 0) << "of " << shotsStarted;
        EXPECT_LT(player->health, 1000.0f);
    }
}

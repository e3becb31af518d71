// The bodies of the built first level, driven by Game frames into play: the player has its
// definition, model and skeleton, the horse its own; every state the code looks up by name in
// the player's, the horse's and the NPCs' machines resolves, every state of the player's and the
// horse's machines names an animation that loads, each of the horse's states has its rider's
// state, and walking and running give the player other poses than standing.
#include "tests/app/game/DemoGameTest.h"

#include "engine/core/PooledString.h"
#include "engine/core/StateDataRegistry.h"
#include "engine/core/StateMachineData.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/PlayerDef.h"
#include "game/characters/Vehicle.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "game/characters/actor/ActorStateDef.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/Animation.h"
#include "scene/animation/AnimationCache.h"
#include "scene/animation/RootMotionState.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/ModelDummy.h"

#include <cmath>
#include <string>

namespace {

constexpr int32_t WalkEvent = 4;
// The keyboard's "W": the pad's up direction on foot.
constexpr int UpKeyCode = 87;
constexpr int32_t HorseDriveType = 1;

using GameDemoBodiesTest = DemoGameTest;

Player* ThePlayer() {
    return dynamic_cast<Player*>(World::GetInstance()->GetPlayer());
}

// Every state of the machine names an animation (the player's variant for the player) that
// the cache loads with at least one node track.
void ExpectEveryStateAnimated(const ActorStateCollection& states, int variant) {
    for (int i = 0; i < states.GetStateCount(); ++i) {
        const ActorStateDef& s = *states.GetState(i);
        const std::string name = s.GetAnimationName(variant).c_str();
        SCOPED_TRACE(states.GetMachine()->states[size_t(i)].name->c_str());
        ASSERT_FALSE(name.empty());
        Animation* animation =
            AnimationCache::GetInstance()->GetAnimation(PooledString(name.c_str()));
        ASSERT_NE(animation, nullptr) << name;
        EXPECT_TRUE(animation->IsLoaded()) << name;
        EXPECT_FALSE(animation->tracks.empty()) << name;
        for (const PooledString* overlay :
             {&s.directionalRightAnimation, &s.directionalLeftAnimation, &s.shootAnimation}) {
            if (!overlay->IsEmpty()) {
                Animation* extra = AnimationCache::GetInstance()->GetAnimation(*overlay);
                EXPECT_TRUE(extra && extra->IsLoaded()) << overlay->c_str();
            }
        }
    }
}

// Where the right foot is below the model's root, in the root's frame, in the pose of the
// model's current time.
Vec3 FootUnderRoot(AnimatedModelInstance& model) {
    model.UpdateHierarchyAndBounds();
    const int32_t foot = model.FindNodeIndex(PooledString("Bip01_R_Foot"));
    const SceneNode* root = model.GetNode(0);
    const SceneNode* node = foot >= 0 ? model.GetNode(uint32_t(foot)) : nullptr;
    if (!root || !node) return {};
    const float* r = root->worldMatrix.m;
    const float* f = node->worldMatrix.m;
    const Vec3 d{f[12] - r[12], f[13] - r[13], f[14] - r[14]};
    // Into the root's axes (its matrix is a rotation with scale 1).
    return {d.x * r[0] + d.y * r[1] + d.z * r[2], d.x * r[4] + d.y * r[5] + d.z * r[6],
            d.x * r[8] + d.y * r[9] + d.z * r[10]};
}

float Distance(const Vec3& a, const Vec3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

} // namespace

TEST_F(GameDemoBodiesTest, ThePlayerWearsItsModelWithTheBonesAndDummiesTheGameNames) {
    ASSERT_GT(RunToPlay(), 0);
    Player* player = ThePlayer();
    ASSERT_NE(player, nullptr);
    const PlayerDef* def = player->GetPlayerDef();
    ASSERT_NE(def, nullptr) << "the Player links its definition";
    EXPECT_STREQ(def->modelName.c_str(), "player.zor");
    EXPECT_EQ(def->levels.GetMaxHealth(0), 100.0f);
    EXPECT_EQ(def->levels.GetMaxEnergy(2), 14);
    ASSERT_NE(def->defaultWeapon, nullptr);
    EXPECT_EQ(def->GetWeaponCount(), 1);

    AnimatedModelInstance* model = player->GetModel();
    ASSERT_NE(model, nullptr);
    for (const char* bone : {"Bip01_Pelvis", "Bip01_Spine", "Bip01_Spine1", "Bip01_Neck",
                             "Bip01_Head", "Bip01_R_UpperArm", "Bip01_R_Forearm", "Bip01_R_Hand",
                             "Bip01_L_Hand", "Bip01_R_Thigh", "Bip01_L_Foot"})
        EXPECT_GE(model->FindNodeIndex(PooledString(bone)), 0) << bone;
    for (const char* dummy : {"Pivot_Dummy", "Body_Head_Dummy", "Body_Chest_Dummy", "Weapon_Dummy",
                              "Barrel_Dummy", "Tool_Dummy", "movement_dummy"})
        EXPECT_NE(model->FindDummy(PooledString(dummy), 0), nullptr) << dummy;
    EXPECT_NE(player->pivotNode, nullptr);
    EXPECT_NE(player->headNode, nullptr);
    EXPECT_NE(player->barrelNode, nullptr);
    // One hat and one coat: each slot counts its part.
    EXPECT_EQ(player->outfitPartCounts[2], 1);
    EXPECT_EQ(player->outfitPartCounts[1], 1);

    auto* horse = dynamic_cast<Vehicle*>(Named("Horse"));
    ASSERT_NE(horse, nullptr);
    ASSERT_NE(horse->GetModel(), nullptr);
    for (const char* dummy :
         {"Ride_Dummy", "StartRide_R_Dummy", "StartRide_L_Dummy", "StartRide_B_Dummy"})
        EXPECT_NE(horse->GetModel()->FindDummy(PooledString(dummy), 0), nullptr) << dummy;
}

TEST_F(GameDemoBodiesTest, EveryStateTheCodeNamesResolvesAndEveryStateHasItsAnimation) {
    ASSERT_GT(RunToPlay(), 0);
    Player* player = ThePlayer();
    ASSERT_NE(player, nullptr);
    const ActorStateCollection* mine = player->stateCollection;
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(mine->GetMachine(), nullptr);
    EXPECT_EQ(player->stateIndex, mine->idleState) << "the definition starts the player idle";
    const int32_t named[] = {mine->idleState,        mine->fallState,
                             mine->walkState,        mine->walkBackState,
                             mine->runState,         mine->strafeRightState,
                             mine->strafeLeftState,  mine->rollBackState,
                             mine->rollForwardState, mine->rollRightState,
                             mine->rollLeftState,    mine->rotateRightState,
                             mine->rotateLeftState,  mine->deathState,
                             mine->corpseState,      mine->reactionFinishedState};
    for (size_t i = 0; i < std::size(named); ++i) EXPECT_GE(named[i], 0) << "state " << i;
    ExpectEveryStateAnimated(*mine, ActorStateDef::PlayerVariant);
    // The cover entries play from past their animation's first frame.
    for (const char* entry :
         {"Cover_Enter_Near_Low", "Cover_Enter_Near", "Cover_Enter_Far_Low", "Cover_Enter_Far"}) {
        const ActorStateDef* s = mine->FindStateByName(PooledString(entry));
        ASSERT_NE(s, nullptr) << entry;
        EXPECT_GT(s->rangeStart, 0) << entry;
        EXPECT_GT(s->rangeEnd, s->rangeStart) << entry;
    }

    auto* horse = dynamic_cast<Vehicle*>(Named("Horse"));
    ASSERT_NE(horse, nullptr);
    const ActorStateCollection* its = horse->stateCollection;
    ASSERT_NE(its, nullptr);
    ASSERT_NE(horse->currentState, nullptr);
    ExpectEveryStateAnimated(*its, horse->variantValue);
    // Every state the horse can be in has the rider's state of its drive type and action,
    // and the gaits' actions reach them.
    for (int i = 0; i < its->GetStateCount(); ++i) {
        const ActorStateDef& s = *its->GetState(i);
        EXPECT_EQ(s.driveType, HorseDriveType);
        EXPECT_GE(mine->FindDriveState(s.driveType, s.action), 0) << i;
    }
    for (int gait = 38; gait <= 42; ++gait) EXPECT_GE(its->actionTable[size_t(gait)], 0) << gait;
    const ActorStateDef* turn = its->FindStateByName(PooledString("turn_right"));
    ASSERT_NE(turn, nullptr);
    EXPECT_TRUE(turn->turningWindow);
    const ActorStateDef* gallop = its->FindStateByName(PooledString("gallop"));
    ASSERT_NE(gallop, nullptr);
    EXPECT_FLOAT_EQ(gallop->speedFactor, 0.75f);

    // The NPCs' character machine gives the firearm attacks by name.
    const StateMachineData* character =
        StateDataRegistry::GetInstance()->FindMachine(PooledString("character"));
    ASSERT_NE(character, nullptr);
    const ActorStateCollection* npc = ActorStateCollection::GetOrCreate(character);
    EXPECT_GE(npc->aimedAttackState, 0);
    EXPECT_GE(npc->freeAttackState, 0);
    EXPECT_GE(npc->ridingAttackState, 0);
    for (int32_t s : {npc->aimedAttackState, npc->freeAttackState, npc->ridingAttackState}) {
        if (s >= 0) {
            EXPECT_TRUE(npc->GetState(s)->Has(ActorStateDef::Attack)) << s;
        }
    }
}

TEST_F(GameDemoBodiesTest, WalkingAndRunningGiveOtherPosesThanStanding) {
    ASSERT_GT(RunToPlay(), 0);
    Player* player = ThePlayer();
    PlayerController* controller = PlayerController::GetInstance();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(controller, nullptr);
    AnimatedModelInstance* model = player->GetModel();
    ASSERT_NE(model, nullptr);
    const ActorStateCollection* states = player->stateCollection;
    // The revolver the player starts with goes into its holster first.
    for (int i = 0; i < 60 && player->stateIndex != states->idleState; ++i) Frame();
    ASSERT_EQ(player->stateIndex, states->idleState);
    const Vec3 standing = FootUnderRoot(*model);

    // The controller's walk event, as the pad's walk key gives it, starts the walk at once.
    ASSERT_EQ(controller->HandleEvent(WalkEvent, 0, 0), 1);
    EXPECT_EQ(player->stateIndex, states->walkState);
    const Vec3 walking = FootUnderRoot(*model);
    EXPECT_GT(Distance(standing, walking), 0.05f)
        << "the foot stands at " << standing.y << ", " << standing.z << " and walks at "
        << walking.y << ", " << walking.z;

    // The keyboard's up key pushes the pad all the way: the player runs, its root motion
    // leading it on.
    game->OnKeyDown(UpKeyCode);
    int runningSteps = 0;
    for (int i = 0; i < 25; ++i) {
        Frame();
        if (player->stateIndex != states->runState) continue;
        ++runningSteps;
        EXPECT_GT(Distance(standing, FootUnderRoot(*model)), 0.05f) << "step " << i;
    }
    EXPECT_GT(runningSteps, 10);
    ASSERT_NE(model->rootMotion, nullptr);
    EXPECT_GT(std::fabs(model->rootMotion->delta.x) + std::fabs(model->rootMotion->delta.y), 0.1f);
    game->OnKeyUp(UpKeyCode);
}

// The outfit key rebuilds the player's model: what pointed into the old model (the aim point
// on its chest, the pivot, head and barrel dummies) follows the new one.
TEST_F(GameDemoBodiesTest, ANewOutfitKeepsTheAimPointOnTheNewModelsChest) {
    ASSERT_GT(RunToPlay(), 0);
    Player* player = ThePlayer();
    ASSERT_NE(player, nullptr);
    // (The new model may take the old one's address: only the sanitizers tell the two apart.)
    player->RandomizeOutfit();
    AnimatedModelInstance* model = player->GetModel();
    ASSERT_NE(model, nullptr);
    Frame();
    const ModelDummy* chest = model->FindDummy(PooledString("Body_Chest_Dummy"), 0);
    ASSERT_NE(chest, nullptr);
    model->UpdateHierarchyAndBounds();
    const Vec3 aim = player->GetTargetPoint();
    const float* m = chest->node->worldMatrix.m;
    EXPECT_LT(Distance(aim, Vec3{m[12], m[13], m[14]}), 1e-4f);
    EXPECT_GT(aim.z, 1.0f) << "the chest is above the hips";
    EXPECT_EQ(player->pivotNode, model->FindDummy(PooledString("Pivot_Dummy"), 0)->node);
    EXPECT_EQ(player->headNode, model->FindDummy(PooledString("Body_Head_Dummy"), 0)->node);
}

// The demo's first level as the build makes it from data/levels/a04.json, loaded by a World the
// way the game loads it: from the SD game folder as the working directory, with the game's
// object classes, through the set-up and both passes.
#include "game/objects/camera/CameraManager.h"
#include "scene/graph/CameraNode.h"
#include "world/World.h"

#include "app/game/GameWorldEnvironment.h"
#include "engine/core/FileSystem.h"
#include "fx/effects/BurnEffectDef.h"
#include "fx/effects/Effect.h"
#include "fx/effects/TrailDef.h"
#include "fx/particles/ParticleTemplateReader.h"
#include "game/ai/paths/PathNetwork.h"
#include "game/ai/paths/PathNode.h"
#include "game/characters/Player.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "game/objects/InDoorArea.h"
#include "game/objects/LevelDef.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestStep.h"
#include "gui/hud/Minimap.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationPlayer.h"
#include "world/Deco.h"
#include "world/LevelClip.h"
#include "world/LevelMovie.h"
#include "world/WorldObjectEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <unistd.h>

namespace {

class DemoLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        ASSERT_EQ(chdir(TARNWICK_GAMEDATA_DIR), 0);
        InstallGameWorld();
        InstallParticleTemplateReader();
        // The folders the level loader mounts for the decos' models and animations.
        FileSystem* files = FileSystem::GetInstance();
        files->MountDirectory(PooledString("models"), PooledString("zor"));
        files->MountDirectory(PooledString("anims"), PooledString("anim"));
        world.LoadLevel("levels/a04.bquarn");
        world.Init();
        // Each pass ends within a few slices on a level this small.
        for (int i = 0; i < MaxSteps && !world.InitLevelStep(); ++i) {
        }
        for (int i = 0; i < MaxSteps && !world.FinishLevelStep(); ++i) {
        }
    }
    void TearDown() override {
        WorldObjectEnvironment::Install(nullptr);
        ASSERT_EQ(chdir(previous), 0);
    }

    Entity* Named(const char* name) { return world.entities.FindByName(PooledString(name)); }

    static constexpr int MaxSteps = 1000;
    char previous[PATH_MAX] = {};
    World world;
};

} // namespace

TEST_F(DemoLevelTest, ThePlayerStandsInAPlayableLevel) {
    EXPECT_EQ(world.GetLevelName(), "a04");
    ASSERT_NE(world.GetPlayer(), nullptr);
    EXPECT_EQ(world.GetPlayer()->GetTypeIndex(), Player::typeIndex);
    // The player, the sheriff, three townsfolk, two bandits and the rider.
    ASSERT_EQ(world.characters.size(), 8u);
    EXPECT_NE(std::find(world.characters.begin(), world.characters.end(), world.GetPlayer()),
              world.characters.end());
    for (const char* name : {"Sheriff", "TownsmanSaloon", "TownsmanStore", "TownsmanStable",
                             "BanditNorth", "BanditSouth", "BanditRider"})
        EXPECT_NE(std::find(world.characters.begin(), world.characters.end(), Named(name)),
                  world.characters.end())
            << name;
    ASSERT_NE(LevelDef::GetCurrent(), nullptr);
    EXPECT_TRUE(LevelDef::GetCurrent()->IsPlayable());
}

TEST_F(DemoLevelTest, TheSignSwingsInTheStreetMovie) {
    LevelMovie* movie = world.movies.FindByName(PooledString("StreetLife"));
    ASSERT_NE(movie, nullptr);
    ASSERT_EQ(movie->GetCount(), 1u);
    EXPECT_EQ(movie->GetObject(0), Named("SaloonSign"));
    ASSERT_NE(movie->GetClip(0), nullptr);
    EXPECT_EQ(movie->GetClip(0), world.clips.FindByName(PooledString("SignSwing")));
}

TEST_F(DemoLevelTest, TheCheckpointsAreInTheTableInNameOrder) {
    // The campsites share the table with the checkpoints; names compare ignoring case.
    const EntityTable<Entity>& checkpoints = world.GetCheckpoints();
    ASSERT_EQ(checkpoints.GetCount(), 4u);
    const char* const names[] = {"CampBridge", "CampStables", "CP_01_Saloon", "CP_02_Stables"};
    for (uint32_t i = 0; i < 4; ++i) EXPECT_STREQ(checkpoints[i]->GetName()->c_str(), names[i]);
}

TEST_F(DemoLevelTest, TheSaloonsInsideHasItsBoxAndItsFog) {
    ASSERT_EQ(world.indoorAreas.size(), 1u);
    const auto* room = static_cast<const InDoorArea*>(world.indoorAreas[0]);
    EXPECT_EQ(room->GetLinkedObject(), Named("SaloonSmoke"));
    // An unturned 8 x 6 x 4 box about (12, -4, 2).
    const AxisBox& box = room->GetBounds();
    const float expected[2][3] = {{8, -7, 0}, {16, -1, 4}};
    const float got[2][3] = {{box.min.x, box.min.y, box.min.z}, {box.max.x, box.max.y, box.max.z}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(got[i][j], expected[i][j], 1e-5f) << i << j;
    EXPECT_TRUE(box.Contains({12, -4, 2}));
    EXPECT_FALSE(box.Contains({0, 0, 0}));
}

TEST_F(DemoLevelTest, TheStreetCornersAndTheRoadEachFormOneNetwork) {
    auto* saloon = static_cast<PathNode*>(Named("CornerSaloon"));
    auto* bank = static_cast<PathNode*>(Named("CornerBank"));
    auto* store = static_cast<PathNode*>(Named("CornerStore"));
    auto* stable = static_cast<PathNode*>(Named("CornerStable"));
    ASSERT_TRUE(saloon && bank && store && stable);
    // The town's corners and the walk of the field west of the bridge, apart.
    ASSERT_EQ(world.GetUrbanNetworkCount(), 2u);
    const std::vector<PathNode*>& corners = world.GetUrbanNetwork(0)->GetNodes();
    EXPECT_EQ(corners, (std::vector<PathNode*>{saloon, bank, store, stable}));
    for (PathNode* corner : corners)
        EXPECT_FALSE(corner->IsReachable(world.GetUrbanNetwork(1)->GetNodes().front()));
    // The four corners make a loop; each has its idle spot beside the links.
    ASSERT_EQ(saloon->GetPathLinks().size(), 2u);
    EXPECT_EQ(saloon->GetPathLinks()[0].to, bank);
    EXPECT_EQ(saloon->GetPathLinks()[1].to, stable);
    for (const PathNode* corner : corners) EXPECT_EQ(corner->GetWaits().size(), 1u);
    EXPECT_TRUE(bank->IsReachable(saloon));
    EXPECT_TRUE(store->IsReachable(stable));

    auto* crossroads = static_cast<PathNode*>(Named("Crossroads"));
    auto* bridge = static_cast<PathNode*>(Named("BridgeEnd"));
    ASSERT_NE(world.GetRoadNetwork(), nullptr);
    // The road from the bridge to the crossing, with the street race's start and finish on it.
    auto* start = static_cast<PathNode*>(Named("RaceStart"));
    auto* finish = static_cast<PathNode*>(Named("RaceFinish"));
    ASSERT_TRUE(crossroads && bridge && start && finish);
    EXPECT_EQ(world.GetRoadNetwork()->GetNodes().size(), 4u);
    EXPECT_TRUE(crossroads->IsReachable(bridge));
    EXPECT_TRUE(start->IsReachable(finish));
    EXPECT_FALSE(crossroads->IsReachable(saloon));
}

TEST_F(DemoLevelTest, TheQuestCollectedItsStep) {
    auto* quest = static_cast<Quest*>(Named("QuestNewInTown"));
    auto* step = static_cast<QuestStep*>(Named("MeetTheSheriff"));
    ASSERT_NE(quest, nullptr);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(quest->GetTypeIndex(), Quest::typeIndex);
    EXPECT_EQ(quest->steps, (std::vector<QuestStep*>{step}));
    EXPECT_EQ(step->quest, quest);
}

// The player starts within reach of the saloon, the quest's place: the first step of play
// starts its step, whose goal the minimap marks and reaches by the roads, through both road
// nodes.
TEST_F(DemoLevelTest, TheOpeningQuestsStepLeadsTheMinimapToTheSheriff) {
    auto* quest = static_cast<Quest*>(Named("QuestNewInTown"));
    auto* step = static_cast<QuestStep*>(Named("MeetTheSheriff"));
    Entity* office = Named("SheriffOffice");
    ASSERT_NE(quest, nullptr);
    ASSERT_NE(step, nullptr);
    ASSERT_NE(office, nullptr);
    EXPECT_EQ(quest->initialStep, step);
    EXPECT_EQ(step->location, office);
    EXPECT_TRUE(step->pathFinding);
    Minimap minimap;
    world.Update(true);
    EXPECT_EQ(quest->state, Quest::StateRunning);
    EXPECT_EQ(step->state, QuestStep::StateActive);
    minimap.Update(16);
    // The goal's icon, after the horse's.
    const auto shown = minimap.icons.begin() + minimap.iconCount;
    const auto goal = std::find_if(minimap.icons.begin(), shown, [&](const MinimapIconEntry& i) {
        return i.iconFrame == Minimap::QuestStepFrame;
    });
    ASSERT_NE(goal, shown);
    EXPECT_EQ(goal->owner, quest);
    EXPECT_EQ(minimap.questRouteTargetNode, Named("BridgeEnd"));
    const std::vector<Vec3>& route = minimap.questRoute.points;
    ASSERT_GE(route.size(), 2u);
    auto passes = [&](const char* node) {
        const Vec3 at = *Named(node)->GetPosition();
        for (const Vec3& p : route)
            if (std::fabs(p.x - at.x) < 0.01f && std::fabs(p.y - at.y) < 0.01f) return true;
        return false;
    };
    EXPECT_TRUE(passes("Crossroads"));
    EXPECT_TRUE(passes("BridgeEnd"));
}

TEST_F(DemoLevelTest, TheDecosPlayTheirAnimations) {
    auto deco = [&](const char* name) { return dynamic_cast<Deco*>(Named(name)); };
    Deco* windmill = deco("Windmill");
    Deco* weir = deco("MillWeir");
    Deco* walker = deco("StableHand");
    for (Deco* d : {windmill, weir, walker, deco("StableBoy")}) {
        ASSERT_NE(d, nullptr);
        ASSERT_NE(d->GetModel(), nullptr);
    }
    ASSERT_NE(windmill->GetModel()->GetAnimation(), nullptr);
    ASSERT_NE(walker->GetModel()->GetAnimation(), nullptr);
    ASSERT_NE(weir->GetModel()->GetMaterialAnimation(), nullptr);
    EXPECT_EQ(weir->GetModel()->GetAnimation(), nullptr);
    // A quarter of the windmill's turn: its sails stand at a quarter turn about x.
    for (int step = 0; step < 20; ++step) world.Update(true);
    windmill->Draw();
    const SceneNode* sails = windmill->FindNode(PooledString("Sails"));
    ASSERT_NE(sails, nullptr);
    EXPECT_NEAR(std::fabs(sails->rotation.x), 0.7071f, 1e-3f);
    EXPECT_EQ(weir->GetModel()->materialPlayer->time, 800);
}

TEST_F(DemoLevelTest, TheTownsfolkBurnWithAFireTrailAndSmoke) {
    auto* burn = dynamic_cast<BurnEffectDef*>(Named("CharacterBurn"));
    ASSERT_NE(burn, nullptr);
    burn->LoadProperties(); // loaded once, by the first character that binds it
    ASSERT_EQ(burn->trailEntries.size(), 1u);
    EXPECT_EQ(burn->trailEntries[0].trailDef, Named("FireTrail"));
    EXPECT_STREQ(burn->trailEntries[0].dummy1.c_str(), "fire_hand_r");
    ASSERT_EQ(burn->particleEntries.size(), 1u);
    EXPECT_NE(burn->particleEntries[0].pool, nullptr);
    const auto* trail = dynamic_cast<const TrailDef*>(Named("FireTrail"));
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->color1, 0xFFA028u);
    const auto* sparks = dynamic_cast<const Effect*>(Named("SparkBurst"));
    ASSERT_NE(sparks, nullptr);
    EXPECT_NE(sparks->particlePool, nullptr);
    EXPECT_STREQ(sparks->impactSoundLabel.c_str(), "spark_hit");
}
// The level's default camera follows the player from 5 behind and looks at the point 2 above
// it, upright: the focus lies straight ahead and a point above it shows above the middle.
TEST_F(DemoLevelTest, TheDefaultCameraLooksAtThePlayerUpright) {
    for (int step = 0; step < 20; ++step) world.Update(true);
    ASSERT_NE(CameraManager::GetInstance(), nullptr);
    CameraNode* node = CameraManager::GetInstance()->GetCameraNode();
    node->Update();
    const float* m = node->viewMatrix.m;
    auto inView = [m](const Vec3& p) {
        return Vec3{m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                    m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                    m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    };
    const Vec3 focus = inView({0, 0, 2});
    EXPECT_NEAR(focus.x, 0.0f, 1e-4f);
    EXPECT_NEAR(focus.y, 0.0f, 1e-4f);
    EXPECT_NEAR(focus.z, -5.0f, 1e-4f);
    EXPECT_GT(inView({0, 0, 4}).y, 1.0f);
}

TEST_F(DemoLevelTest, AHorseStandsReadyToRideBesideThePlayer) {
    auto* horse = dynamic_cast<Vehicle*>(Named("Horse"));
    ASSERT_NE(horse, nullptr);
    ASSERT_NE(horse->vehicleDef, nullptr);
    EXPECT_EQ(horse->vehicleDef->vehicleType, 5);
    EXPECT_TRUE(horse->playerCanDriveIt);
    EXPECT_FLOAT_EQ(horse->gaitTable[Vehicle::TopNormalGait], 0.7f);
    // The game's loading state loads the machines; the definition names the horse's.
    EXPECT_STREQ(horse->vehicleDef->stateMachineName.c_str(), "horse");
    EXPECT_EQ(Vehicle::FindNearest({3.5f, 4.0f, 0.0f}), horse);
}

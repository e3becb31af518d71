// What the application's frame hands the level in play: the step length the World's passes
// count, the World's purge when the host reports low memory, the scripts a declined quest offer
// runs out, and the pitch range the player's look gives the cameras.
#include "engine/core/PooledString.h"
#include "engine/core/StringPool.h"
#include "game/characters/PlayerController.h"
#include "game/objects/camera/CameraController.h"
#include "game/objects/camera/CameraManager.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"
#include "game/script/LuaManager.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "sound/SoundManager.h"
#include "tests/app/game/DemoGameplayTest.h"

#include <cmath>

namespace {

float Apart(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

class GameplayStepTest : public DemoGameplayTest {
protected:
    // The engine's listener against the current scene's camera after a frame.
    void ExpectTheListenerAtTheCamera() {
        const CameraNode* camera = RenderScene::GetCurrent()->GetCamera();
        ASSERT_NE(camera, nullptr);
        SonraEngine& engine = SoundManager::GetInstance()->GetEngine();
        Vec3 at, forward, up;
        engine.Get3DListenerPosition(&at.x, &at.y, &at.z);
        engine.Get3DListenerOrientation(&forward.x, &forward.y, &forward.z, &up.x, &up.y, &up.z);
        const Vec3 expected[] = {camera->GetWorldPosition(), camera->GetWorldForward(),
                                 camera->GetWorldUp()};
        const Vec3 got[] = {at, forward, up};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(got[i].x, expected[i].x, 1e-4f) << i;
            EXPECT_NEAR(got[i].y, expected[i].y, 1e-4f) << i;
            EXPECT_NEAR(got[i].z, expected[i].z, 1e-4f) << i;
        }
    }

    // Outlives the game, which the fixture's tear-down stops.
    ItemDef heal;
};

TEST_F(GameplayStepTest, TheWorldCountsTheApplicationsStepLength) {
    World* world = World::GetInstance();
    Frame();
    EXPECT_EQ(world->logicStepMs, Game::NominalStepMs);
    // Slow motion at half speed: the step shrinks towards 20 ms over a few frames.
    game->slowMotionMs = -1;
    game->timeScale = 0.5f;
    game->timeScaleMs = 60000;
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_LT(game->GetStepMs(), Game::NominalStepMs);
    EXPECT_EQ(world->logicStepMs, game->GetStepMs());
}

// Positional sounds are heard from the camera: each frame of play puts the engine's listener
// where the camera stands and turns it as the camera looks, and it follows the camera along.
TEST_F(GameplayStepTest, TheListenerStandsAndLooksAsTheCamera) {
    Frame();
    ExpectTheListenerAtTheCamera();
    SonraEngine& engine = SoundManager::GetInstance()->GetEngine();
    Vec3 before;
    engine.Get3DListenerPosition(&before.x, &before.y, &before.z);
    const Vec3 home = *player->GetPosition();
    player->SetTransform(Vec3{home.x + 20.0f, home.y, home.z}, *player->GetRotation(),
                         player->GetScale());
    for (int i = 0; i < 50; ++i) Frame();
    ExpectTheListenerAtTheCamera();
    Vec3 after;
    engine.Get3DListenerPosition(&after.x, &after.y, &after.z);
    EXPECT_GT(Apart(after, before), 5.0f) << "the listener went along with the camera";
}

// The orbit and chase cameras look 45 degrees down and 15 up at most, aiming or not: a turn 25
// degrees up stops at 15, one 60 down at 45.
TEST_F(GameplayStepTest, ThePlayersLookKeepsTheCamerasBetween45DegreesDownAnd15Up) {
    PlayerController* controller = PlayerController::GetInstance();
    CameraManager* cameras = CameraManager::GetInstance();
    ASSERT_TRUE(controller && cameras);
    constexpr float Degree = 0.017453292f;
    constexpr float Pi = 3.14159265f;
    for (bool aiming : {false, true}) {
        SCOPED_TRACE(aiming ? "aiming" : "not aiming");
        controller->aiming = aiming;
        Frame();
        EXPECT_FLOAT_EQ(cameras->lowestPitch, -45.0f * Degree);
        EXPECT_FLOAT_EQ(cameras->highestPitch, 15.0f * Degree);
        for (const float asked : {25.0f, -60.0f}) {
            Quat turned;
            QuaternionFromEuler(turned, asked * Degree, 0.0f, 0.3f);
            Vec3 angles;
            QuaternionToEuler(CameraController::LimitPitch(turned), angles);
            const float pitch = angles.x > Pi ? angles.x - 2.0f * Pi : angles.x;
            EXPECT_NEAR(pitch, (asked > 0.0f ? 15.0f : -45.0f) * Degree, 1e-4f) << asked;
        }
    }
    controller->aiming = false;
}

TEST_F(GameplayStepTest, LowMemoryPurgesTheWorldsCaches) {
    { PooledString unused("a text no handle keeps after this line"); }
    const size_t entries = StringPool::Get().EntryCount();
    game->OnLowMemory(0, 0);
    Frame();
    EXPECT_LT(StringPool::Get().EntryCount(), entries);
}

// Declining an offer runs the offering quest's scripts to their end at once, however long they
// wait in all.
TEST_F(GameplayStepTest, DecliningAnOfferRunsTheQuestsScriptsOut) {
    World* world = World::GetInstance();
    Quest* quest = nullptr;
    for (Entity* entity : world->entities)
        if ((quest = dynamic_cast<Quest*>(entity))) break;
    ASSERT_NE(quest, nullptr);
    LuaManager* host = world->GetLuaHost();
    ASSERT_TRUE(host->RunChunk("function offered() Wait(30000) Wait(30000) ranOut = true end "
                               "ranOut = false",
                               "offer"));
    host->SetThis(quest);
    const int32_t offered = host->GetFunctionRef("offered");
    ASSERT_EQ(host->StartThread(offered), LuaManager::Started);
    host->SetThis(nullptr);

    QuestLinker linker;
    linker.quest = quest;
    gameplay->ShowQuestInterface(&linker);
    gameplay->OnQuestOfferClosed(false, false, false);
    EXPECT_FALSE(host->IsFunctionRunning(offered));
    EXPECT_TRUE(host->RunChunk("assert(ranOut)", "offer"));
    gameplay->questPanelLinker = nullptr;
}

// The HUD's reset (the currency store asks for it) forgets the quick-buy offer that was up.
TEST_F(GameplayStepTest, ResettingTheHudForgetsTheQuickBuyOffer) {
    heal.itemType = ItemDef::TypeConsumable;
    heal.amount = 30;
    heal.coinPrice = 5;
    Inventory* inventory = Inventory::GetInstance();
    inventory->RegisterItem(&heal);
    inventory->AddMoney(50, Inventory::Coins);
    // A step at full health first: the player's definition regenerates health, counting from
    // the last step it was seen whole.
    Frame();
    player->maxHealth = 100.0f;
    player->health = 10.0f;
    Frame();
    ASSERT_EQ(inventory->GetPendingItem(), &heal) << "low health offers the consumable";
    gameplay->ResetHudState();
    EXPECT_EQ(inventory->GetPendingItem(), nullptr);
}

} // namespace

// The town's south-west corner on the built first level, driven by Game frames: its three chests
// open through the lock puzzle and pay a tonic, coins or experience; coming near the corner
// (its patch) starts the herb job, whose sage bushes fill, are picked and regrow after their time;
// the mounted gun is manned, fires from the HUD's fire button and is let go by its leave button;
// the dinner bell starts its timer, shown on the HUD, which fires its handler once its time has
// run.
#include "engine/core/TextTable.h"
#include "game/characters/PlayerController.h"
#include "game/objects/Chest.h"
#include "game/objects/Interactible.h"
#include "game/objects/Plant.h"
#include "game/objects/TriggerTimer.h"
#include "game/objects/Turret.h"
#include "game/objects/camera/Camera.h"
#include "game/objects/camera/CameraManager.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "game/quests/QuestStep.h"
#include "game/script/EntityScriptHooks.h"
#include "gui/FloatingTextManager.h"
#include "gui/InterfaceManager.h"
#include "gui/TouchManager.h"
#include "gui/menus/LockPuzzleMenu.h"
#include "gui/menus/MenuServices.h"
#include "online/tracking/TrackingManager.h"
#include "scene/collision/CollisionMath.h"
#include "tests/app/game/DemoGameplayTest.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// A floating gain's text, "+N unit". Formatted rather than concatenated: GCC 12's -O3 sees a false
// overlap in the chained string additions.
std::string Gain(int amount, const char* unit) {
    char text[48];
    std::snprintf(text, sizeof text, "+%d %s", amount, unit);
    return text;
}

// The herb job's step wants the sage; the bushes regrow 20 s after they are picked.
constexpr int RegrowFrames = 20000 / Game::NominalStepMs;
constexpr int BellFrames = 10000 / Game::NominalStepMs;
// The turret layout's fire and leave buttons, in HUD units (480 x 320).
constexpr int FireX = 440, FireY = 205;
constexpr int LeaveX = 450, LeaveY = 140;
constexpr int FirePointer = 1;
constexpr int MaxMenuFrames = 60;

class GameDemoTownCornerTest : public DemoGameplayTest {
protected:
    void SetUp() override {
        DemoGameplayTest::SetUp();
        if (HasFatalFailure()) return;
        PassTheStartScene();
        Frames(30);
    }
    template <class T>
    static T* Object(const char* name) {
        return dynamic_cast<T*>(Named(name));
    }
    // Beside the object (south of it, by the offset), the frames elect its interaction.
    bool StandBeside(Entity& object, float dy = -1.2f) {
        const Vec3 at = *object.GetPosition();
        Place(Vec3{at.x, at.y + dy, at.z});
        Frames(5);
        const auto* current = InteractionComponent::GetCurrent();
        return current && current->GetInteractionOwner() == &object;
    }
    // The use button on the object, as the foot controls press it.
    static void Use(Entity& object, bool second = false) {
        PlayerController::hooks.useObject(&object, second);
    }
    static int TopMenu() { return InterfaceManager::GetInstance()->GetTopMenuId(); }
    // The chest's lock puzzle comes up, is solved as its board reports a solve, and closes.
    void OpenChest(Chest& chest) {
        ASSERT_TRUE(StandBeside(chest));
        Use(chest);
        for (int i = 0; i < MaxMenuFrames && TopMenu() != LockPuzzleMenu::Id; ++i) Frame();
        ASSERT_EQ(TopMenu(), LockPuzzleMenu::Id) << chest.GetName()->c_str();
        EXPECT_EQ(chest.GetState(), Chest::StatePuzzle);
        MenuServices::Get().SetLockPuzzleSolved(true);
        InterfaceManager::GetInstance()->RequestCloseAll();
        for (int i = 0; i < MaxMenuFrames && InterfaceManager::GetInstance()->IsMenuOpen(); ++i)
            Frame();
        Frames(5);
    }
    static bool FloatingTextShown(const std::string& text) {
        const FloatingTextManager* texts = FloatingTextManager::GetInstance();
        for (size_t i = 0; i < FloatingTextManager::SlotCount; ++i)
            if (std::string(texts->GetSlot(i).text.c_str()) == text) return true;
        return false;
    }
    static int Fired(const EntityScriptHooks* hooks, int event) {
        if (!hooks) return 0;
        const auto& fired = hooks->GetFired();
        return int(std::count_if(fired.begin(), fired.end(),
                                 [event](const auto& f) { return f.event == event; }));
    }
    static int ChestEvents() {
        int count = 0;
        for (const std::string& event : tralo::TrackingManager::GetInstance()->GetQueuedEvents())
            if (event.find("14225") != std::string::npos) ++count;
        return count;
    }
};

TEST_F(GameDemoTownCornerTest, EachChestOpensThroughTheLockPuzzleAndPaysItsLoot) {
    auto* tonicChest = Object<Chest>("ChestTonic");
    auto* coinsChest = Object<Chest>("ChestCoins");
    auto* experienceChest = Object<Chest>("ChestExperience");
    auto* tonic = Object<ItemDef>("TonicItem");
    Inventory* inventory = Inventory::GetInstance();
    ASSERT_TRUE(tonicChest && coinsChest && experienceChest && tonic && inventory);
    for (const Chest* chest : {tonicChest, coinsChest, experienceChest})
        EXPECT_EQ(chest->GetState(), Chest::StateClosed) << "always present";
    const TextTable* texts = TextTable::GetInstance();
    ASSERT_NE(texts->GetText(Chest::MoneyText), nullptr);
    ASSERT_NE(texts->GetText(Chest::ExperienceText), nullptr);
    const int events = ChestEvents();

    const int64_t tonics = inventory->GetItemCount(tonic);
    OpenChest(*tonicChest);
    EXPECT_EQ(tonicChest->GetState(), Chest::StateOpened);
    EXPECT_EQ(inventory->GetItemCount(tonic), tonics + 1);

    const int32_t coins = inventory->GetCoins();
    OpenChest(*coinsChest);
    EXPECT_EQ(coinsChest->GetState(), Chest::StateOpened);
    const int32_t paid = inventory->GetCoins() - coins;
    EXPECT_GE(paid, 20);
    EXPECT_LE(paid, 40);
    EXPECT_TRUE(FloatingTextShown(Gain(paid, "coins"))) << paid;

    const auto experience = player->experience;
    OpenChest(*experienceChest);
    EXPECT_EQ(experienceChest->GetState(), Chest::StateOpened);
    const auto gained = player->experience - experience;
    EXPECT_GE(gained, 30);
    EXPECT_LE(gained, 50);
    EXPECT_TRUE(FloatingTextShown(Gain(static_cast<int>(gained), "XP"))) << gained;
    EXPECT_EQ(ChestEvents(), events + 3) << "each opening is tracked";

    // An opened chest stays open while the player is near, and offers nothing more.
    Frames(50);
    EXPECT_EQ(tonicChest->GetState(), Chest::StateOpened);
    EXPECT_FALSE(StandBeside(*tonicChest));
}

TEST_F(GameDemoTownCornerTest, AGivenUpPuzzleLeavesTheChestClosedForTheNextTry) {
    auto* chest = Object<Chest>("ChestTonic");
    ASSERT_NE(chest, nullptr);
    ASSERT_TRUE(StandBeside(*chest));
    Use(*chest);
    for (int i = 0; i < MaxMenuFrames && TopMenu() != LockPuzzleMenu::Id; ++i) Frame();
    ASSERT_EQ(TopMenu(), LockPuzzleMenu::Id);
    Game::backPressed = true;
    for (int i = 0; i < MaxMenuFrames && InterfaceManager::GetInstance()->IsMenuOpen(); ++i)
        Frame();
    Frames(5);
    EXPECT_EQ(chest->GetState(), Chest::StateClosed);
    EXPECT_TRUE(StandBeside(*chest)) << "the chest is offered again";
}

TEST_F(GameDemoTownCornerTest, TheHerbJobFillsTheBushesWhichArePickedAndRegrowAfterTheirTime) {
    auto* west = Object<Plant>("SageWest");
    auto* east = Object<Plant>("SageEast");
    auto* sage = Object<ItemDef>("Sage");
    auto* step = Object<QuestStep>("GatherSage");
    Inventory* inventory = Inventory::GetInstance();
    ASSERT_TRUE(west && east && sage && step && inventory);
    // Far from the corner no step wants the sage: the bushes are bare and off the minimap.
    EXPECT_FALSE(QuestStep::IsItemWanted(sage));
    EXPECT_EQ(west->GetAppearance(), Plant::Empty);
    EXPECT_TRUE(Plant::MinimapPlants().empty());

    Place(*Object<Entity>("HerbCorner")->GetPosition());
    Frames(5);
    ASSERT_TRUE(QuestStep::IsItemWanted(sage)) << "the patch starts the job's step";
    EXPECT_EQ(step->state, QuestStep::StateActive);
    EXPECT_EQ(west->GetAppearance(), Plant::Full);
    EXPECT_EQ(east->GetAppearance(), Plant::Full);
    EXPECT_EQ(Plant::MinimapPlants().size(), 2u);

    ASSERT_TRUE(StandBeside(*west));
    Use(*west);
    Frames(2);
    EXPECT_EQ(inventory->GetItemCount(sage), 1);
    EXPECT_EQ(west->GetAppearance(), Plant::Empty);
    EXPECT_EQ(Plant::MinimapPlants(), std::vector<const Plant*>{east});
    EXPECT_FALSE(StandBeside(*west)) << "a bare bush offers nothing";

    Frames(RegrowFrames - 40);
    EXPECT_EQ(west->GetAppearance(), Plant::Empty) << "not before its time";
    Frames(40);
    EXPECT_EQ(west->GetAppearance(), Plant::Full) << "regrown after 20 s";
    ASSERT_TRUE(StandBeside(*west));
    Use(*west);
    Frames(2);
    EXPECT_EQ(inventory->GetItemCount(sage), 2);
}

TEST_F(GameDemoTownCornerTest, TheGunIsMannedAimedAndFiredFromTheHudAndLeftByItsButton) {
    auto* gun = Object<Turret>("CornerGun");
    auto* camera = Object<Camera>("TurretAimCamera");
    PlayerController* controller = PlayerController::GetInstance();
    ASSERT_TRUE(gun && camera && controller);
    ASSERT_TRUE(gun->IsUsable());
    // Behind the gun, which faces south.
    ASSERT_TRUE(StandBeside(*gun, 1.2f));
    CameraSettings* playCamera = CameraManager::GetInstance()->GetActiveCamera();
    ASSERT_NE(playCamera, nullptr);
    Use(*gun);
    Frames(20);
    ASSERT_TRUE(gun->IsInUse());
    EXPECT_EQ(gun->GetUser(), player);
    EXPECT_EQ(controller->turret, gun);
    EXPECT_EQ(controller->CurrentLayout(), PlayerController::TurretLayout);
    EXPECT_EQ(CameraManager::GetInstance()->GetActiveCamera(), &camera->settings);
    const Vec3 at = player->GetNodePosition();
    EXPECT_NEAR(at.x, gun->GetPosition()->x, 0.05f);
    EXPECT_NEAR(at.y, gun->GetPosition()->y + Turret::UserDistance, 0.05f) << "behind the gun";

    // The fire button held fires again and again.
    const int32_t shots = controller->shotsFired;
    TouchManager* touches = TouchManager::GetInstance();
    touches->PushTouchDown(FirePointer, FireX, FireY);
    Frames(25);
    touches->PushTouchUp(FirePointer, FireX, FireY);
    Frames(5);
    EXPECT_GT(controller->shotsFired, shots + 2);

    // A drag on the look zone turns the gun.
    const float yaw = gun->GetYaw();
    touches->PushTouchDown(FirePointer, 200, 150);
    Frame();
    for (int x = 210; x <= 260; x += 10) {
        touches->PushTouchMove(FirePointer, x, 150);
        Frame();
    }
    touches->PushTouchUp(FirePointer, 260, 150);
    Frames(3);
    EXPECT_NE(gun->GetYaw(), yaw);

    // The leave button lets go: the on-foot controls and the play camera come back (the level
    // names no follow camera to choose).
    Tap(LeaveX, LeaveY);
    Frames(20);
    EXPECT_FALSE(gun->IsInUse());
    EXPECT_EQ(gun->GetUser(), nullptr);
    EXPECT_EQ(controller->turret, nullptr);
    EXPECT_EQ(controller->CurrentLayout(), PlayerController::OnFootLayout);
    EXPECT_EQ(CameraManager::GetInstance()->GetActiveCamera(), playCamera);
}

// The gun is a target where it stands: its receiver's sphere is around its model in the corner,
// so a shot down at the level's origin meets the ground, not the gun.
TEST_F(GameDemoTownCornerTest, TheGunIsHitWhereItStandsAndNotAtTheLevelsOrigin) {
    auto* gun = Object<Turret>("CornerGun");
    ASSERT_NE(gun, nullptr);
    const Vec3 at = *gun->GetPosition();
    EXPECT_LT(collision::DistanceSquared(gun->boundCentre, at),
              gun->boundRadius * gun->boundRadius + 4.0f);
    Vec3 point;
    Quat rotation;
    int32_t mask = 0;
    EXPECT_EQ(DamageReceiver::FindFirstHit(Vec3{0.0f, 0.0f, 1.0f}, Vec3{0.0f, 0.0f, -1.0f}, point,
                                           rotation, mask, player, -1),
              nullptr);
    EXPECT_EQ(DamageReceiver::FindFirstHit(Vec3{at.x - 5.0f, at.y, gun->boundCentre.z},
                                           Vec3{at.x + 5.0f, at.y, gun->boundCentre.z}, point,
                                           rotation, mask, player, -1),
              gun);
}

TEST_F(GameDemoTownCornerTest, TheDinnerBellStartsItsTimerWhichFiresOnceItsTimeHasRun) {
    auto* bell = Object<Interactible>("DinnerBell");
    auto* timer = Object<TriggerTimer>("BellTimer");
    PlayerController* controller = PlayerController::GetInstance();
    ASSERT_TRUE(bell && timer && controller);
    EXPECT_FALSE(timer->IsEnabled());
    ASSERT_TRUE(StandBeside(*bell));
    Use(*bell);
    Frames(2);
    EXPECT_EQ(Fired(bell->GetHooks(), InteractionComponent::OnInteractEvent), 1);
    EXPECT_TRUE(timer->IsEnabled()) << "the bell's handler starts the timer";
    EXPECT_EQ(controller->shownTimer, timer);
    EXPECT_EQ(Fired(timer->GetHooks(), TriggerTimer::OnTimerEvent), 0);

    Frames(BellFrames - 10);
    EXPECT_EQ(Fired(timer->GetHooks(), TriggerTimer::OnTimerEvent), 0);
    Frames(15);
    EXPECT_EQ(Fired(timer->GetHooks(), TriggerTimer::OnTimerEvent), 1);
    EXPECT_FALSE(timer->IsEnabled()) << "its handler stops it";
    EXPECT_EQ(controller->shownTimer, nullptr);
    EXPECT_EQ(gameplay->GetMessageText(), "Dinner is served!");
}

} // namespace

// The stranger's job by the bank on the built first level, driven by Game frames: his word offers
// it on the quest panel; taken, its step starts; the gunman's ambush springs after two seconds of
// the player in its zone on foot, and his fall wins it and finishes the job: the result screen,
// then the job's 1000 experience, a level-up and its screen, and at the third level the world
// map's travel to the countryside. The pages' buttons take their taps, and the zone counts its
// steps at the host's frame rate too. An ambush sprung before the job was taken finishes nothing.
#include "game/ai/Npc.h"
#include "game/ai/population/ProcQuest.h"
#include "game/combat/Damage.h"
#include "game/objects/LostRoomRegistry.h"
#include "game/objects/Trigger.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestStep.h"
#include "game/script/LuaManager.h"
#include "gui/GuiButton.h"
#include "gui/InterfaceManager.h"
#include "gui/hud/GuiMapView.h"
#include "gui/menus/LevelUpMenu.h"
#include "gui/menus/MapMenu.h"
#include "gui/menus/MissionCompleteMenu.h"
#include "gui/menus/Popup.h"
#include "gui/menus/QuestOfferMenu.h"
#include "scene/collision/CollisionMath.h"
#include "tests/app/game/DemoGameplayTest.h"

namespace {

// Inside the stranger's trigger, and at the centre of the ambush's zone.
const Vec3 AtTheStranger{-12.0f, -2.0f, 0.0f};
const Vec3 InTheZone{-16.0f, -3.0f, 0.0f};
// Well away from both.
const Vec3 BackInTown{0.0f, 10.0f, 0.0f};
// The zone's check wants more than 2000 ms of steps in it: 51 steps of 40 ms, and a margin.
constexpr int SpringFrames = 60;
constexpr int MenuFrames = 20;
constexpr int FallFrames = 300;
// The host draws 60 frames a second: a 40 ms step every two or three frames.
constexpr int HostFramesPerSecond = 60;
// The buttons of the offer's and the result screen's pages, in HUD units (480 x 320).
constexpr int StartButtonX = 240, StartButtonY = 252;
constexpr int CloseButtonX = 240, CloseButtonY = 257;
// The HUD's map button, in HUD units.
constexpr int MapButtonX = 410, MapButtonY = 250;
// Where the road from town comes into the countryside (data/levels/a03.json).
const Vec3 CountryArrival{-108.0f, 0.0f, 0.0f};
constexpr int TravelFrames = 400;
// The trip trigger's text on the map's panel (data/texts.json).
constexpr int32_t TripText = 9941;
// The job's 1000 experience take a new player to his third level, which the world map's travel
// wants.
constexpr int32_t ThirdLevel = 2;

class GameDemoStreetAmbushTest : public DemoGameplayTest {
protected:
    void SetUp() override {
        DemoGameplayTest::SetUp();
        if (HasFatalFailure()) return;
        menus = InterfaceManager::GetInstance();
        job = dynamic_cast<Quest*>(Named("QuestStreetStranger"));
        ambush = dynamic_cast<Quest*>(Named("QuestStreetAmbush"));
        step = dynamic_cast<QuestStep*>(Named("HoldTheStreet"));
        zone = dynamic_cast<ProcQuest*>(Named("StreetAmbushZone"));
        ASSERT_TRUE(menus && job && ambush && step && zone);
        PassTheStartScene();
        Frames(MenuFrames);
        ASSERT_EQ(menus->GetTopMenuId(), InterfaceManager::NoMenu);
    }
    // Frames until the menu is on top, at most count of them.
    bool FramesUntilTop(int32_t menuId, int count) {
        for (int i = 0; i < count && menus->GetTopMenuId() != menuId; ++i) Frame();
        return menus->GetTopMenuId() == menuId;
    }
    void TakeTheJob() {
        Place(AtTheStranger);
        ASSERT_TRUE(FramesUntilTop(QuestOfferMenu::Id, MenuFrames));
        menus->Find<QuestOfferMenu>()->StartQuest();
        Frames(MenuFrames);
    }
    Npc* Gunman() const {
        if (ambush->GetAttackerCount() != 1) return nullptr;
        const auto id = uint32_t(ambush->GetAttackerId(0));
        return dynamic_cast<Npc*>(World::GetInstance()->entities.FindById(id));
    }
    // A shot that fells him, and the frames of his fall until the ambush has seen it.
    void Kill(Npc& gunman) {
        Damage shot;
        shot.Kinetic = 1000.0f;
        gunman.OnDamage(player, shot, nullptr);
        for (int i = 0; i < FallFrames && ambush->state == Quest::StateRunning; ++i) Frame();
    }

    // A frame of the host's: the clock on by a sixtieth of a second.
    void HostFrame() {
        bed.clock.AdvanceMs(hostFrames++ % 3 == 2 ? 16 : 17);
        game->Tick();
    }

    InterfaceManager* menus = nullptr;
    int hostFrames = 0;
    Quest* job = nullptr;
    Quest* ambush = nullptr;
    QuestStep* step = nullptr;
    ProcQuest* zone = nullptr;
};

TEST_F(GameDemoStreetAmbushTest, TheJobTakenTheAmbushWonFinishesItWithTheResultAndTheLevelUp) {
    ASSERT_EQ(player->level, 0);
    TakeTheJob();
    ASSERT_EQ(job->state, Quest::StateRunning);
    EXPECT_NE(step->state, QuestStep::StateInactive);
    EXPECT_EQ(job->currentStep, step);

    // On the way in, nothing springs; two seconds on foot in the zone, the gunman comes.
    Place(InTheZone);
    Frames(SpringFrames);
    ASSERT_EQ(Quest::currentAmbushQuest, ambush);
    EXPECT_EQ(ambush->state, Quest::StateRunning);
    Npc* gunman = Gunman();
    ASSERT_NE(gunman, nullptr);
    EXPECT_LE(collision::DistanceSquared(gunman->GetNodePosition(), InTheZone),
              zone->distance * zone->distance + 0.01f)
        << "placed around the zone's centre";

    Kill(*gunman);
    Frames(MenuFrames);
    // The result screen is the gameplay state's quest panel, off the menu stack.
    ASSERT_TRUE(gameplay->questPanelActive);
    EXPECT_TRUE(gameplay->questFinished);
    EXPECT_EQ(gameplay->questPanelLinker, job->linker);
    EXPECT_EQ(ambush->state, Quest::StateFinished);
    EXPECT_EQ(job->state, Quest::StateRunning) << "finished as the result screen closes";

    menus->Find<MissionCompleteMenu>()->Close();
    EXPECT_EQ(job->state, Quest::StateFinished);
    EXPECT_EQ(player->level, ThirdLevel) << "1000 experience reach the third level";
    EXPECT_TRUE(gameplay->levelUpPending);
    // The level-up screen waits for every script thread: the level's start script runs on
    // until its lock puzzle.
    Frames(MenuFrames);
    EXPECT_NE(menus->GetTopMenuId(), LevelUpMenu::Id);
    World::GetInstance()->GetLuaHost()->StopAllThreads();
    // The result's follow-up, the push notifications' question, goes by the back key first.
    Frames(3);
    Popup* popup = Popup::GetInstance();
    ASSERT_TRUE(popup->IsVisible());
    EXPECT_EQ(popup->GetKind(), Popup::KindPushNotifications);
    Game::backPressed = true;
    Frames(3);
    EXPECT_FALSE(popup->IsVisible());
    ASSERT_TRUE(FramesUntilTop(LevelUpMenu::Id, SpringFrames));
    EXPECT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudLevelUp);
}

TEST_F(GameDemoStreetAmbushTest, AnAmbushSprungBeforeTheJobIsTakenFinishesNothing) {
    Place(InTheZone);
    Frames(SpringFrames);
    ASSERT_EQ(Quest::currentAmbushQuest, ambush);
    Npc* gunman = Gunman();
    ASSERT_NE(gunman, nullptr);
    Kill(*gunman);
    Frames(MenuFrames);
    EXPECT_EQ(ambush->state, Quest::StateFinished);
    EXPECT_NE(job->state, Quest::StateRunning);
    EXPECT_NE(job->state, Quest::StateFinished);
    EXPECT_FALSE(gameplay->questPanelActive) << "no result screen";

    // The job is still offered.
    Place(BackInTown);
    Frames(MenuFrames);
    Place(AtTheStranger);
    EXPECT_TRUE(FramesUntilTop(QuestOfferMenu::Id, MenuFrames));
}

// The zone's check counts only the steps the player spends in it, and keeps them while he is away.
TEST_F(GameDemoStreetAmbushTest, TheCheckCountsOnlyTheStepsInTheZone) {
    Place(InTheZone);
    Frames(SpringFrames / 2);
    Place(BackInTown);
    Frames(SpringFrames);
    EXPECT_EQ(Quest::currentAmbushQuest, nullptr) << "the check timer keeps its value outside";
    Place(InTheZone);
    Frames(SpringFrames / 2 + 2);
    EXPECT_EQ(Quest::currentAmbushQuest, ambush) << "and springs once the rest is spent inside";
}

// At the host's frame rate the zone's check still counts two seconds of steps: a step that
// follows a frame without one counts its own time.
TEST_F(GameDemoStreetAmbushTest, TheZoneSpringsAfterTwoSecondsAtTheHostsFrameRate) {
    Place(InTheZone);
    int frames = 0;
    for (; frames < 3 * HostFramesPerSecond && !Quest::currentAmbushQuest; ++frames) HostFrame();
    EXPECT_EQ(Quest::currentAmbushQuest, ambush);
    EXPECT_GE(frames, 2 * HostFramesPerSecond);
    EXPECT_LE(frames, 2 * HostFramesPerSecond + HostFramesPerSecond / 4);
}

// The pages' buttons: the offer's start button takes the job, and once the gunman is down the
// result screen's close button finishes it.
TEST_F(GameDemoStreetAmbushTest, TheOffersStartButtonAndTheResultsCloseButtonAreTapped) {
    Place(AtTheStranger);
    ASSERT_TRUE(FramesUntilTop(QuestOfferMenu::Id, MenuFrames));
    Tap(StartButtonX, StartButtonY);
    Frames(MenuFrames);
    ASSERT_EQ(job->state, Quest::StateRunning);
    EXPECT_EQ(menus->GetTopMenuId(), InterfaceManager::NoMenu);

    Place(InTheZone);
    Frames(SpringFrames);
    Npc* gunman = Gunman();
    ASSERT_NE(gunman, nullptr);
    Kill(*gunman);
    // The screen's reveal, then its close button.
    Frames(FallFrames);
    ASSERT_TRUE(gameplay->questPanelActive);
    Tap(CloseButtonX, CloseButtonY);
    Frames(3);
    EXPECT_EQ(job->state, Quest::StateFinished);
    EXPECT_FALSE(gameplay->questPanelActive);
}

// The job's level opens the world map's travel: after the result and the level-up screens the
// map shows the town's trip marker, whose panel's confirm button saves "a04" and loads the
// countryside, where the player comes in by the road.
TEST_F(GameDemoStreetAmbushTest, TheJobsLevelOpensTheWorldMapsTravelToTheCountryside) {
    TakeTheJob();
    Place(InTheZone);
    Frames(SpringFrames);
    Npc* gunman = Gunman();
    ASSERT_NE(gunman, nullptr);
    Kill(*gunman);
    Frames(MenuFrames);
    menus->Find<MissionCompleteMenu>()->Close();
    World::GetInstance()->GetLuaHost()->StopAllThreads();
    Frames(3);
    Game::backPressed = true;
    ASSERT_TRUE(FramesUntilTop(LevelUpMenu::Id, SpringFrames));
    Game::backPressed = true;
    Frames(MenuFrames);
    ASSERT_EQ(menus->GetTopMenuId(), InterfaceManager::NoMenu);
    ASSERT_EQ(player->level, ThirdLevel);

    Tap(MapButtonX, MapButtonY);
    Frames(5);
    ASSERT_EQ(menus->GetTopMenuId(), MapMenu::Id);
    auto* map = menus->Find<MapMenu>();
    GuiMapView* view = map->GetMapView();
    ASSERT_NE(view, nullptr);
    const MapMarker* trip = nullptr;
    for (const MapMarker& marker : view->GetMarkers())
        if (marker.kind == MapMarker::TriggerKind) trip = &marker;
    ASSERT_NE(trip, nullptr) << "the town's trip marker";
    Tap(int(trip->x), int(trip->y));
    Frames(2);
    ASSERT_TRUE(map->IsMarkerTextShown());
    EXPECT_EQ(map->GetMarkerText(), MapMenu::Text(TripText));
    auto* confirm = dynamic_cast<GuiButton*>(map->GetElement(MapMenu::ConfirmElement));
    ASSERT_NE(confirm, nullptr);
    const TouchRect& r = confirm->GetTouchRect();
    Tap(int((r.left + r.right) / 2), int((r.top + r.bottom) / 2));
    bool arrived = false;
    for (int i = 0; i < TravelFrames && !arrived; ++i) {
        Frame();
        arrived = dynamic_cast<GS_GamePlay*>(GameStateStack::GetCurrent()) &&
                  std::string(World::GetInstance()->GetLevelName().c_str()) == "a03";
    }
    ASSERT_TRUE(arrived);
    Frames(10);
    auto* traveller = dynamic_cast<Player*>(World::GetInstance()->GetPlayer());
    ASSERT_NE(traveller, nullptr);
    EXPECT_LT(collision::DistanceSquared(*traveller->GetPosition(), CountryArrival), 1.0f);
    KeyValueTable town("save_a04");
    EXPECT_EQ(town.Load(bed.saveFolder.Path()), 1) << "the town saved as the player left";
    LostRoomRegistry::PendingArrivalDoorId = LostRoomRegistry::NoDoorId;
    Trigger::PendingArrivalId = Trigger::NoArrivalId;
}

} // namespace

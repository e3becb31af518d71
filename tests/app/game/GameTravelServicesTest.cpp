// The map's and the travel menus' services on the gameplay state of the demo level.
#include "app/game/GameMenuServices.h"
#include "game/objects/Campsite.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"
#include "game/quests/QuestStep.h"
#include "gui/GuiButton.h"
#include "gui/InterfaceManager.h"
#include "gui/TouchManager.h"
#include "gui/menus/MapMenu.h"
#include "gui/menus/Popup.h"
#include "online/tracking/TrackingManager.h"
#include "tests/app/game/DemoGameTest.h"

#include <functional>

namespace {

// Each test starts once RunToPlay has reached play, with a quest, a step and a linker that belong
// to the fixture. The tests hand their raw addresses to the gameplay state and to the static
// Quest::runningMainQuest, so neither may keep them beyond the test.
class GameTravelServicesTest : public DemoGameTest {
protected:
    void SetUp() override {
        DemoGameTest::SetUp();
        ASSERT_GT(RunToPlay(), 0);
        gameplay = GS_GamePlay::GetInstance();
        ASSERT_NE(gameplay, nullptr);
        ASSERT_NE(dynamic_cast<GameMenuServices*>(&MenuServices::Get()), nullptr);
        // The step and the linker know the quest, but quest.linker stays null here. A test that
        // needs the way back from the quest to its linker sets it and clears it again.
        step.quest = &quest;
        linker.quest = &quest;
    }
    void TearDown() override {
        // All three pointers lead to members of this fixture, so they are cleared before the base
        // class takes the level down and before the members themselves go.
        Quest::runningMainQuest = nullptr;
        gameplay->SetCurrentStep(nullptr);
        gameplay->SetLinkedQuest(nullptr);
        DemoGameTest::TearDown();
    }

    GS_GamePlay* gameplay = nullptr;
    Quest quest;
    QuestStep step;
    QuestLinker linker;
};

TEST_F(GameTravelServicesTest, TheStopButtonNeedsSomethingToStopAndACalmMoment) {
    MenuServices& services = MenuServices::Get();
    EXPECT_FALSE(services.CanStopQuest()) << "nothing to stop";
    gameplay->SetLinkedQuest(&linker);
    ASSERT_TRUE(services.CanStopQuest());
    // One obstacle to stopping: set(true) puts it up and set(false) takes it away.
    struct Case {
        const char* what;
        std::function<void(bool)> set;
    };
    const Case cases[] = {
        {"tutorial", [&](bool on) { gameplay->tutorialMode = on ? 1 : 0; }},
        {"quest exit off",
         [&](bool on) { gameplay->controlSwitches[GS_GamePlay::ControlSwitchCount - 1] = !on; }},
        {"cinematic", [&](bool on) { gameplay->cinematic = on; }},
        {"countdown",
         [&](bool on) {
             gameplay->countdownActive = on;
             // The value stays at 1001 after set(false), so it is the active flag alone that frees
             // the button again.
             gameplay->countdownMs = 1001;
         }},
    };
    // Each obstacle is taken away and the button checked again before the next one goes up, so a
    // refusal belongs to the obstacle that is named and not to one left over.
    for (const Case& c : cases) {
        c.set(true);
        EXPECT_FALSE(services.CanStopQuest()) << c.what;
        c.set(false);
        EXPECT_TRUE(services.CanStopQuest()) << c.what;
    }
    // A countdown in its last second no longer holds the quest.
    gameplay->countdownActive = true;
    // This is the edge of the rule: with the countdown active, 1001 ms refuses the stop and 1000
    // ms allows it.
    gameplay->countdownMs = 1000;
    EXPECT_TRUE(services.CanStopQuest());
    gameplay->countdownActive = false;
}

TEST_F(GameTravelServicesTest, StoppingFromTheMapStopsTheQuestElseClearsTheObjective) {
    using QuestStop = MenuServices::QuestStop;
    MenuServices& services = MenuServices::Get();
    EXPECT_EQ(services.StopQuestFromMap(), QuestStop::Nothing);

    // With both a step and a linked quest set, clearing the objective takes two calls, one for
    // each pointer.
    gameplay->SetCurrentStep(&step);
    gameplay->SetLinkedQuest(&linker);
    EXPECT_EQ(services.StopQuestFromMap(), QuestStop::ObjectiveCleared);
    EXPECT_EQ(gameplay->currentQuestStep, nullptr) << "the step first";
    EXPECT_EQ(gameplay->linkedQuestLinker, &linker);
    EXPECT_EQ(services.StopQuestFromMap(), QuestStop::ObjectiveCleared);
    EXPECT_EQ(gameplay->linkedQuestLinker, nullptr);

    // A running quest without a linker is not stopped: the objective goes instead.
    Quest::runningMainQuest = &quest;
    // Both objective pointers are already null from the calls above, so with no linker to stop
    // there is nothing left to clear.
    EXPECT_EQ(services.StopQuestFromMap(), QuestStop::Nothing);
    quest.linker = &linker;
    EXPECT_EQ(services.StopQuestFromMap(), QuestStop::QuestStopped);
    EXPECT_TRUE(gameplay->questEnded);
    EXPECT_EQ(gameplay->questPanelLinker, &linker);
    // The linker is declared after the quest and so is destroyed before it; without this the quest
    // would be left pointing to a destroyed linker.
    quest.linker = nullptr;
}

// The map's stop button on a tracked quest: its progress goes out, and the quest panel takes
// the stop.
TEST_F(GameTravelServicesTest, StoppingATrackedQuestOnTheMapTracksItsProgressAndStopsIt) {
    tralo::TrackingManager* tracking = tralo::TrackingManager::GetInstance();
    tracking->ParseEventParameters("3024;quest;value;level;reward;xp;time;quit");
    linker.trackingId = 9;
    quest.linker = &linker;
    Quest::runningMainQuest = &quest;
    linker.TrackStart();
    // The queue is emptied after TrackStart, so what is read at the end was queued by the stop and
    // not by the start.
    tracking->ClearQueuedEvents();

    gameplay->OpenMenu(MapMenu::Id);
    InterfaceManager* menus = InterfaceManager::GetInstance();
    // The menu may take several frames to come up. The loop gives it at most 20, and the assertion
    // after it reports a menu that never came.
    for (int i = 0; i < 20 && menus->GetTopMenuId() != MapMenu::Id; ++i) Frame();
    ASSERT_EQ(menus->GetTopMenuId(), MapMenu::Id);
    for (int i = 0; i < 10; ++i) Frame(); // the push's transition
    auto* stop =
        dynamic_cast<GuiButton*>(menus->Find<MapMenu>()->GetElement(MapMenu::StopQuestElement));
    ASSERT_NE(stop, nullptr);
    ASSERT_TRUE(stop->IsVisible());
    const TouchRect& r = stop->GetTouchRect();
    const auto x = int32_t((r.left + r.right) / 2), y = int32_t((r.top + r.bottom) / 2);
    TouchManager* touches = TouchManager::GetInstance();
    // A rectangle without width would make the centre computed above meaningless as a place to
    // touch.
    ASSERT_LT(r.left, r.right) << "the button has its size";
    // The game hands the touches it took to the next step's menus.
    touches->PushTouchDown(0, x, y);
    // Two frames follow the press and two the release: one to take the touch, one for the menus to
    // see it.
    Frame();
    Frame();
    touches->PushTouchUp(0, x, y);
    Frame();
    Frame();
    Popup* popup = Popup::GetInstance();
    ASSERT_TRUE(popup->IsVisible());
    ASSERT_EQ(popup->GetKind(), Popup::KindQuestion);
    // The button only asks a question; the quest is stopped once the answer is yes.
    popup->Choose(Popup::AnswerYes);
    Frame();

    // The text searched for is 10 characters long, so the value starts at at + 10 and runs to the
    // next comma: from "value" : 3621, the four characters 3621 are cut. Events without that name
    // are passed over, and the comparison with a one-element list also fails on a second value.
    std::vector<std::string> values;
    for (const std::string& event : tracking->GetQueuedEvents())
        if (const size_t at = event.find("\"value\" : "); at != std::string::npos)
            values.push_back(event.substr(at + 10, event.find(',', at) - at - 10));
    EXPECT_EQ(values, std::vector<std::string>{"3621"});
    EXPECT_TRUE(gameplay->questEnded);
    EXPECT_EQ(gameplay->questPanelLinker, &linker);
    quest.linker = nullptr;
}

TEST_F(GameTravelServicesTest, TheCampsiteInUseRestsAndTheSaveKeepsItsFlag) {
    MenuServices& services = MenuServices::Get();
    services.RestCampsiteInUse(Campsite::GettingUp); // none in use: nothing
    Campsite campsite;
    gameplay->campsite = &campsite;
    services.RestCampsiteInUse(Campsite::PassingToNight);
    EXPECT_EQ(campsite.GetRestState(), Campsite::PassingToNight);
    // The campsite is a local object, so the gameplay state must let go of it before the test
    // ends.
    gameplay->campsite = nullptr;

    // The flag is lowered first, so that finding it raised can only come from the request; the
    // true passed in arrives as 1 in saveRequestFlag.
    game->saveRequested = false;
    services.RequestProgressSave(true);
    EXPECT_TRUE(game->saveRequested);
    EXPECT_EQ(game->saveRequestFlag, 1);
    EXPECT_EQ(services.GetWorldLevelIndex(), World::GetInstance()->GetLevelIndex());
}

} // namespace

// The map's and the travel menus' services on the gameplay state of the demo level.
#include "app/game/GameMenuServices.h"
#include "game/objects/Campsite.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"
#include "game/quests/QuestStep.h"
#include "tests/app/game/DemoGameTest.h"

#include <functional>

namespace {

class GameTravelServicesTest : public DemoGameTest {
protected:
    void SetUp() override {
        DemoGameTest::SetUp();
        ASSERT_GT(RunToPlay(), 0);
        gameplay = GS_GamePlay::GetInstance();
        ASSERT_NE(gameplay, nullptr);
        ASSERT_NE(dynamic_cast<GameMenuServices*>(&MenuServices::Get()), nullptr);
        step.quest = &quest;
        linker.quest = &quest;
    }
    void TearDown() override {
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
             gameplay->countdownMs = 1001;
         }},
    };
    for (const Case& c : cases) {
        c.set(true);
        EXPECT_FALSE(services.CanStopQuest()) << c.what;
        c.set(false);
        EXPECT_TRUE(services.CanStopQuest()) << c.what;
    }
    // A countdown in its last second no longer holds the quest.
    gameplay->countdownActive = true;
    gameplay->countdownMs = 1000;
    EXPECT_TRUE(services.CanStopQuest());
    gameplay->countdownActive = false;
}

TEST_F(GameTravelServicesTest, StoppingFromTheMapStopsTheQuestElseClearsTheObjective) {
    using QuestStop = MenuServices::QuestStop;
    MenuServices& services = MenuServices::Get();
    EXPECT_EQ(services.StopQuestFromMap(), QuestStop::Nothing);

    gameplay->SetCurrentStep(&step);
    gameplay->SetLinkedQuest(&linker);
    EXPECT_EQ(services.StopQuestFromMap(), QuestStop::ObjectiveCleared);
    EXPECT_EQ(gameplay->currentQuestStep, nullptr) << "the step first";
    EXPECT_EQ(gameplay->linkedQuestLinker, &linker);
    EXPECT_EQ(services.StopQuestFromMap(), QuestStop::ObjectiveCleared);
    EXPECT_EQ(gameplay->linkedQuestLinker, nullptr);

    // A running quest without a linker is not stopped: the objective goes instead.
    Quest::runningMainQuest = &quest;
    EXPECT_EQ(services.StopQuestFromMap(), QuestStop::Nothing);
    quest.linker = &linker;
    EXPECT_EQ(services.StopQuestFromMap(), QuestStop::QuestStopped);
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
    gameplay->campsite = nullptr;

    game->saveRequested = false;
    services.RequestProgressSave(true);
    EXPECT_TRUE(game->saveRequested);
    EXPECT_EQ(game->saveRequestFlag, 1);
    EXPECT_EQ(services.GetWorldLevelIndex(), World::GetInstance()->GetLevelIndex());
}

} // namespace

// The quest, race and route functions as level scripts call them: queries of quests, linkers and
// steps with missing and wrong-typed references, the gameplay state's part in stopping and
// finishing linked quests, steps and linkers started while the world map's route is shown, the
// HUD quest counter and the dream-catcher tracking values.
#include "engine/core/MemoryStream.h"
#include "game/ai/Npc.h"
#include "game/ai/paths/RouteDef.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestCounter.h"
#include "game/quests/QuestLinker.h"
#include "game/quests/QuestServices.h"
#include "game/quests/QuestStep.h"
#include "game/script/ScriptGameplay.h"
#include "gui/InterfaceLevel.h"
#include "gui/InterfaceManager.h"
#include "gui/hud/HudPageKinds.h"
#include "gui/menus/MapMenu.h"
#include "tests/game/script/ScriptLevel.h"
#include "tests/support/InstalledGameScreens.h"
#include "tools/lib/LayoutWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// What the functions asked of the gameplay state, one line per call.
class RecordingGameplay : public ScriptGameplay {
public:
    void ShowQuestInterface(QuestLinker* linker) override { Note("show", linker); }
    bool IsQuestInterfaceOpen() const override { return interfaceOpen; }
    bool GetQuestInterfaceResult() const override { return accepted; }
    void FinishQuest(QuestLinker* linker) override { Note("finish", linker); }
    // The flag becomes part of the line, so a stop of linker L with flag 0 reads "stop 0 L".
    void StopQuest(QuestLinker* linker, int32_t flag) override {
        Note("stop " + std::to_string(flag), linker);
    }
    void SetCurrentStep(QuestStep* step) override { Note("current step", step); }
    void SetLinkedQuest(QuestLinker* linker) override { Note("linked", linker); }
    void StartAcceptedQuest() override { calls.push_back("start accepted"); }
    bool IsTutorialMode() const override { return tutorialMode; }

    // A null entity and one without a name are both written as "-", so a call made with no linker
    // still leaves a line to compare.
    void Note(const std::string& what, const Entity* entity) {
        calls.push_back(what + " " +
                        (entity && entity->GetName() ? entity->GetName()->c_str() : "-"));
    }

    std::vector<std::string> calls;
    // By default the offer is open and unanswered, so a script waiting on it keeps waiting until a
    // test closes it.
    bool interfaceOpen = true;
    bool accepted = false;
    bool tutorialMode = false;
};

struct TrackedEvent {
    int32_t type;
    std::vector<int32_t> values;
    // Compares the type and then the values in order, which lets a whole list of events be checked
    // with one EXPECT_EQ.
    bool operator==(const TrackedEvent&) const = default;
};

class RecordingQuestServices : public QuestServices {
public:
    void SendTrackingEvent(int32_t type, const std::vector<int32_t>& values) override {
        events.push_back({type, values});
    }
    // Only notes the name and loads nothing, so the world and its objects stay usable after a
    // script has left the level.
    void ChangeLevel(const std::string& name) override { levels.push_back(name); }
    std::vector<TrackedEvent> events;
    std::vector<std::string> levels;
};

class ScriptQuestFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<RecordingGameplay>();
        gameplay = owned.get();
        ScriptGameplay::Install(std::move(owned));
        auto services = std::make_unique<RecordingQuestServices>();
        tracking = services.get();
        QuestServices::Install(std::move(services));
        // Paired with RemoveHudPageKinds in TearDown.
        InstallHudPageKinds();

        // The step goes first, as it leaves its quest's list.
        step = script.Make<QuestStep>(8003, "S");
        quest = script.Make<Quest>(8001, "Q");
        linker = script.Make<QuestLinker>(8002, "L");
        plainQuest = script.Make<Quest>(8004, "Plain");
        box = script.Make<Entity>(8005, "box");
        // The links are set by hand in both directions, as the functions go from a step to its
        // quest, from a quest to its linker and back. plainQuest is left without a linker for the
        // cases that need one missing.
        quest->linker = linker;
        linker->quest = quest;
        step->quest = quest;
        quest->steps = {step};
    }
    void TearDown() override {
        // A static pointer to an object of this test's world, which would dangle once the fixture
        // is gone.
        Quest::currentAmbushQuest = nullptr;
        // A null step with -1 in each field is the state HideQuestCounter leaves, so no later test
        // finds this world's step in the counter.
        ShowQuestCounter(nullptr, -1, -1, -1, -1);
        ShowQuestCounter(nullptr, -1, -1, -1, -1);
        // From here on the gameplay and tracking pointers must not be used, as the objects behind
        // them are released.
        ScriptGameplay::Install(nullptr);
        QuestServices::Install(nullptr);
        RemoveHudPageKinds();
    }

    // A map menu whose page has a map view, so that its route can be shown.
    MapMenu* MakeMapMenu() {
        // The view lives in a full-screen panel (words 5 and 6 its size in half units).
        LayoutWriter writer;
        const size_t panel = writer.Add(InterfaceLevel::ScrollPanelRecord, 0, 0);
        // In half units 960 by 640 is a panel of 480 by 320.
        writer.SetWord(panel, 5, 960);
        writer.SetWord(panel, 6, 640);
        writer.Add(InterfaceLevel::MapViewRecord, 0, 0);
        const std::vector<uint8_t> bytes = writer.Build();
        // The stream is given a bare pointer and a length, so bytes must stay alive and unchanged
        // until Parse is done.
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("map"));
        auto layout = std::make_unique<InterfaceLevel>();
        // EXPECT is used because a fatal assertion can't stand in a function that returns a value.
        EXPECT_TRUE(layout->Parse(stream));
        // The layout must lie in the map menu's slot before CreatePage, since the page gets its
        // map view from it. The check at the end catches a page made without one.
        menus.levels.resize(MapMenu::LevelIndex + 1);
        menus.levels[MapMenu::LevelIndex] = std::move(layout);
        auto map = std::make_unique<MapMenu>();
        map->CreatePage();
        // Taken before the move, since the manager owns the menu afterwards.
        MapMenu* made = map.get();
        menus.AddMenu(std::move(map));
        EXPECT_NE(made->GetMapView(), nullptr);
        return made;
    }

    // Declared first and so destroyed last: the screens and menus go before the world whose
    // objects they may show.
    ScriptLevel script;
    test_support::InstalledGameScreens screens;
    InterfaceManager menus;
    RecordingGameplay* gameplay = nullptr;
    RecordingQuestServices* tracking = nullptr;
    Quest* quest = nullptr;
    QuestLinker* linker = nullptr;
    QuestStep* step = nullptr;
    Quest* plainQuest = nullptr;
    Entity* box = nullptr;
};

} // namespace

TEST_F(ScriptQuestFunctionsTest, QueriesAnswerByTheObjectsKindAndNothingForOthers) {
    quest->state = Quest::StateRunning;
    // The quest and its linker get different levels, 4 and 2, so the answer tells which of the two
    // was read.
    quest->level = 4;
    linker->level = 2;
    // The linker is completed while its quest still runs, so 'L' is finished and 'Q' is not: each
    // answers by its own state.
    linker->state = QuestLinker::StateCompleted;
    step->state = QuestStep::StateActive;
    plainQuest->state = Quest::StateFinished;
    // No row may give "error": a missing, unknown or wrong-typed reference answers false or 0. The
    // ambush queries answer 0 here because no ambush quest is set.
    const struct {
        const char* call;
        const char* result;
    } cases[] = {
        {"IsQuestStarted('Q')", "true"},
        {"IsQuestStarted('Plain')", "false"},
        {"IsQuestStarted('S')", "false"},
        {"IsQuestStarted()", "false"},
        {"IsQuestFinished('L')", "true"},
        {"IsQuestFinished('Plain')", "true"},
        {"IsQuestFinished('Q')", "false"},
        {"IsQuestFinished('box')", "false"},
        {"IsQuestFinished({})", "false"},
        {"GetQuestIteration('Q')", "4"},
        {"GetQuestIteration('L')", "2"},
        {"GetQuestIteration('box')", "0"},
        {"GetQuestIteration(true)", "0"},
        {"IsQuestStepActive('S')", "true"},
        {"IsQuestStepActive('Q')", "false"},
        {"IsQuestStepActive('nobody')", "false"},
        {"GetQuestStepCounterValue('S', 0, 0)", "0"},
        {"GetQuestStepCounterValue(nil, 'x', {})", "0"},
        {"GetQuestVictimId()", "0"},
        {"GetQuestDesperateId()", "0"},
        {"GetQuestVehicleId()", "0"},
        {"GetQuestNumAttackers()", "0"},
        {"GetQuestAttackerId(0)", "0"},
        {"IsQuestInterfaceFinished()", "false"},
        {"GetQuestInterfaceResult()", "false"},
    };
    for (const auto& c : cases) EXPECT_EQ(script.Eval(c.call), c.result) << c.call;

    // Finished is the opposite of open, so closing the interface turns the answer to true. The
    // result is passed on as the gameplay state gives it.
    gameplay->interfaceOpen = false;
    gameplay->accepted = true;
    EXPECT_EQ(script.Eval("IsQuestInterfaceFinished()"), "true");
    EXPECT_EQ(script.Eval("GetQuestInterfaceResult()"), "true");
}

TEST_F(ScriptQuestFunctionsTest, TheRunningAmbushNamesItsRolesByIdAndOutOfRangeIsZero) {
    Quest::currentAmbushQuest = quest;
    // The count is the length of the list, null entries included, so it is 2. Valid indices are 0
    // and 1, and -1 and 2 lie just outside either end.
    quest->attackers = {nullptr, nullptr};
    EXPECT_EQ(script.Eval("GetQuestNumAttackers()"), "2");
    for (const char* call : {"GetQuestAttackerId(-1)", "GetQuestAttackerId(2)",
                             "GetQuestAttackerId('x')", "GetQuestVictimId()"})
        EXPECT_EQ(script.Eval(call), "0") << call;
    quest->attackers.clear();
}

TEST_F(ScriptQuestFunctionsTest, LinkedQuestsEndThroughTheGameplayStateOthersThemselves) {
    // Stopping or finishing a linked quest is handed to the gameplay state with the quest's
    // linker, so 'Q' appears as L. The box and the missing argument leave no line. Offering 'Q'
    // and 'L' both show L, and the step shows nothing.
    ASSERT_TRUE(
        script.Run("StopQuest('Q') FinishQuest('Q') StopQuest('box') FinishQuest() "
                   "_ShowQuestInterface('Q') _ShowQuestInterface('L') _ShowQuestInterface('S') "
                   "_ShowQuestInterface('Plain')"));
    // A quest without a linker is offered all the same; what is no quest is not.
    EXPECT_EQ(gameplay->calls,
              (std::vector<std::string>{"stop 0 L", "finish L", "show L", "show L", "show -"}));
}

TEST_F(ScriptQuestFunctionsTest, AnOfferOfThisWaitsForTheAnswer) {
    // The offer must come out the same whether this is the quest or its linker: both show L. The
    // casts give the list one element type.
    for (Entity* self : {static_cast<Entity*>(quest), static_cast<Entity*>(linker)}) {
        gameplay->calls.clear();
        gameplay->interfaceOpen = true;
        // Accepted is already true while the interface is open, so a function that returned too
        // early would set answer to true and fail the nil check.
        gameplay->accepted = true;
        // The script's globals last from one pass to the next, so answer is cleared or the second
        // pass would start with the first one's true.
        ASSERT_TRUE(
            script.Run("answer = nil function Offer() answer = ShowQuestInterface(this) end"));
        // Set before the thread starts, as the function reads this in its first run.
        script.host.SetThis(self);
        ASSERT_EQ(script.host.StartThread(script.host.GetFunctionRef("Offer")),
                  LuaManager::Started);
        EXPECT_EQ(gameplay->calls, (std::vector<std::string>{"show L"}));
        // Updates alone must not end the wait; the thread stays suspended as long as the interface
        // is open.
        for (int32_t i = 0; i < 3; ++i) script.host.UpdateThreads();
        EXPECT_EQ(script.Eval("answer"), "nil");
        gameplay->interfaceOpen = false;
        // One update after the closing is enough for the thread to resume and store the result.
        script.host.UpdateThreads();
        EXPECT_EQ(script.Eval("answer"), "true");
    }
}

TEST_F(ScriptQuestFunctionsTest, UnderTheMapRouteAStepOnlyBecomesCurrent) {
    MapMenu* map = MakeMapMenu();
    map->SetRouteActive(true);
    // With the route shown, the step is only reported as current. It stays inactive and the route
    // is switched off, so the same call further down takes the other path.
    ASSERT_TRUE(script.Run("StartStep('S')"));
    EXPECT_EQ(gameplay->calls, (std::vector<std::string>{"current step S"}));
    EXPECT_EQ(step->state, QuestStep::StateInactive);
    EXPECT_FALSE(map->IsRouteActive());

    // Without the route the quest, not running, is started before the step begins.
    gameplay->calls.clear();
    // Only 'S' has an effect: the quest and the missing argument are no steps. That leaves one
    // "start accepted" and no second "current step".
    ASSERT_TRUE(script.Run("StartStep('S') StartStep('Q') StartStep()"));
    EXPECT_EQ(gameplay->calls, (std::vector<std::string>{"start accepted"}));
    EXPECT_EQ(step->state, QuestStep::StateActive);
}

TEST_F(ScriptQuestFunctionsTest, InTutorialModeTheRouteGoesAndTheStepBegins) {
    MapMenu* map = MakeMapMenu();
    map->SetRouteActive(true);
    gameplay->tutorialMode = true;
    // A running quest needs no start, so the list of calls stays empty and the step's state alone
    // shows the result.
    quest->state = Quest::StateRunning;
    ASSERT_TRUE(script.Run("StartStep('S')"));
    EXPECT_TRUE(gameplay->calls.empty());
    EXPECT_EQ(step->state, QuestStep::StateActive);
    EXPECT_FALSE(map->IsRouteActive());
}

TEST_F(ScriptQuestFunctionsTest, UnderTheMapRouteALinkerOnlyBecomesTheLinkedQuest) {
    MapMenu* map = MakeMapMenu();
    map->SetRouteActive(true);
    // The quest is no linker, so its call adds nothing. The first call also switches the route
    // off.
    ASSERT_TRUE(script.Run("LinkToQuest('L') LinkToQuest('Q')"));
    EXPECT_EQ(gameplay->calls, (std::vector<std::string>{"linked L"}));
    EXPECT_FALSE(map->IsRouteActive());
}

TEST_F(ScriptQuestFunctionsTest, LinkerProgressCountsAndReturningNeedsAQuestLevel) {
    // Only the calls naming the linker count: the total becomes 5 and the progress 0 + 1 + 1 = 2.
    // SetQuestIteration runs without an error but leaves the quest's level at 0.
    ASSERT_TRUE(
        script.Run("SetQuestLinkerTotalSteps('L', 5) SetQuestLinkerTotalSteps('Q', 9) "
                   "IncreaseQuestLinkerCurrentStep('L') IncreaseQuestLinkerCurrentStep('L') "
                   "IncreaseQuestLinkerCurrentStep('S') SetQuestIteration('Q', 7)"));
    EXPECT_EQ(linker->progressTotal, 5);
    EXPECT_EQ(linker->progressDone, 2);
    EXPECT_EQ(quest->level, 0);
}

TEST_F(ScriptQuestFunctionsTest, ALinkerLeavesForItsQuestLevelAndReturnsOnlyFromOne) {
    // With a level name on the linker and no route shown, linking asks for that level and marks
    // the quest level as being played.
    linker->levelToLoad = PooledString("quest_level");
    ASSERT_TRUE(script.Run("LinkToQuest('L')"));
    EXPECT_EQ(tracking->levels, (std::vector<std::string>{"quest_level"}));
    EXPECT_EQ(QuestLinker::questLevelState, QuestLinker::QuestLevelPlaying);
    // Set by hand, as no level is really loaded here; this is the name ReturnFromQuest goes back
    // to.
    QuestLinker::returnLevelName = "a04";

    // Outside a quest level nothing is left.
    ASSERT_TRUE(script.Run("ReturnFromQuest()"));
    EXPECT_EQ(tracking->levels.size(), 1u);
    // This static pointer is what makes the game count as being in a quest level. While it was
    // null, the call above changed nothing and the list kept its one entry.
    QuestLinker::questLevelLinker = linker;
    ASSERT_TRUE(script.Run("ReturnFromQuest()"));
    EXPECT_EQ(tracking->levels, (std::vector<std::string>{"quest_level", "a04"}));
    // The linker was not completed, so returning counts as a failure. The pointer is cleared along
    // with it.
    EXPECT_EQ(QuestLinker::questLevelState, QuestLinker::QuestLevelFailed) << "not finished";
    EXPECT_EQ(QuestLinker::questLevelLinker, nullptr);

    // These are static and TearDown does not touch them, so they are reset here or the next test
    // would begin in a failed quest level.
    QuestLinker::questLevelState = QuestLinker::QuestLevelNone;
    QuestLinker::returnLevelName.clear();
    QuestLinker::returnLinkerName.clear();
}

TEST_F(ScriptQuestFunctionsTest, TheHudCounterShowsTimedUntimedAndHides) {
    // A label that the texts don't know becomes -1, and so does a missing time. The string '500'
    // is not taken as a number, so that counter is untimed too. A collection counter has no
    // condition or counter index, and hiding clears the whole set.
    const struct {
        const char* call;
        QuestStep* step;
        int32_t condition, counter, label, ms;
    } cases[] = {
        {"ShowQuestCounter('S', 1, 2, 'NoSuchText', 3000)", step, 1, 2, -1, 3000},
        {"ShowQuestCounter('S', 0, 1, 'NoSuchText')", step, 0, 1, -1, -1},
        {"ShowQuestCounter('S', 0, 1, 'NoSuchText', '500')", step, 0, 1, -1, -1},
        {"ShowQuestCollectionCounter('S', 2500)", step, -1, -1, -1, 2500},
        {"HideQuestCounter()", nullptr, -1, -1, -1, -1},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(script.Run(c.call));
        const QuestCounterSet& set = GetQuestCounter();
        EXPECT_EQ(set.step, c.step) << c.call;
        EXPECT_EQ(set.conditionIndex, c.condition) << c.call;
        EXPECT_EQ(set.counterIndex, c.counter) << c.call;
        EXPECT_EQ(set.labelTextId, c.label) << c.call;
        EXPECT_EQ(set.remainingMs, c.ms) << c.call;
    }
    // A reference that is not a step changes nothing.
    ASSERT_TRUE(
        script.Run("ShowQuestCounter('S', 1, 1, 'x', 10) ShowQuestCounter('Q', 3, 3, 'x', 20) "
                   "ShowQuestCollectionCounter('box', 30)"));
    // Only the first call names a step, so its 10 stays and neither 20 nor 30 replaces it.
    EXPECT_EQ(GetQuestCounter().remainingMs, 10);
}

TEST_F(ScriptQuestFunctionsTest, TheDreamCatcherEventCarriesTheLinkerTheLevelAndTheCount) {
    linker->trackingId = 77;
    ASSERT_TRUE(script.Run("OnDreamCatcherHit('S', 0, 0)"));
    // Without a linker the first value is left out; without a step nothing is sent.
    quest->linker = nullptr;
    // The linker is found through the step's quest, so removing that link is enough. The event
    // still has four values: the first becomes 0 instead of 77 and the rest keep their places. The
    // box adds no third event.
    ASSERT_TRUE(script.Run("OnDreamCatcherHit('S', 0, 0) OnDreamCatcherHit('box', 0, 0)"));
    const std::vector<TrackedEvent> expected = {
        {14539, {77, 14668, 0, 14632}},
        {14539, {0, 14668, 0, 14632}},
    };
    EXPECT_EQ(tracking->events, expected);
}

TEST_F(ScriptQuestFunctionsTest, AnNpcFollowsAGivenRoutePausesAndResumes) {
    Npc* npc = script.Make<Npc>(8010, "rider");
    script.Make<RouteDef>(8011, "road");
    // Read from the new Npc instead of named, so the refused calls are compared with whatever
    // state it starts in.
    const int32_t idle = npc->ai.state;
    // The rows build on each other: a route must be started before a pause has an effect, and
    // paused before it can resume. A missing route, a rider that is no Npc, a route of the wrong
    // kind and a call without a rider all leave the state as the row above set it.
    const struct {
        const char* call;
        int32_t state;
    } cases[] = {
        {"StartRoute('rider')", idle},
        {"StartRoute('box', 'road')", idle},
        {"StartRoute('rider', 'box')", idle},
        {"PauseRoute('rider')", idle}, // nothing to pause
        {"StartRoute('rider', 'road')", NpcAiController::StateFollowPoints},
        {"PauseRoute('road')", NpcAiController::StateFollowPoints},
        {"PauseRoute('rider')", NpcAiController::StatePointsPaused},
        {"ResumeRoute()", NpcAiController::StatePointsPaused},
        {"ResumeRoute('rider')", NpcAiController::StateFollowPoints},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(script.Run(c.call));
        EXPECT_EQ(npc->ai.state, c.state) << c.call;
    }
}

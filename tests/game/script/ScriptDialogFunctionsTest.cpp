// The dialog, message, tutorial, minigame and control-switch functions as level scripts call
// them: what reaches the gameplay state, the text table's texts, the HUD reminders, the popup and
// the tracking queue, with missing and mistyped arguments.
#include "app/game/GameQuestServices.h"
#include "engine/core/TextTable.h"
#include "game/level/GameScriptFunctions.h"
#include "game/objects/NPCSpawnArea.h"
#include "game/quests/QuestServices.h"
#include "game/script/LuaManager.h"
#include "game/script/ScriptGameplay.h"
#include "game/script/ScriptSkipping.h"
#include "gui/HudNotificationQueue.h"
#include "gui/menus/Popup.h"
#include "gui/menus/TutorialTable.h"
#include "online/tracking/TrackingManager.h"
#include "tests/online/tracking/TrackingTestFolder.h"
#include "tests/support/InstalledGameScreens.h"
#include "tests/support/TempDir.h"
#include "tests/world/LevelFixture.h"
#include "tools/lib/TextPackWriter.h"
#include "world/Entity.h"
#include "world/World.h"

#include <gtest/gtest.h>
#include <json/reader.h>
#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

// Writes every call as a line and answers the queries from its fields.
class RecordingGameplay : public ScriptGameplay {
public:
    // The log belongs to the fixture and is held by reference, so lines written here stay readable
    // after this object has been handed over to ScriptGameplay.
    explicit RecordingGameplay(std::vector<std::string>& log) : log(log) {}

    void ShowMessage(const std::string& text, int32_t kind, int32_t value) override {
        // An empty text leaves two spaces in a row, so ShowMessage() with no arguments is expected
        // as "ShowMessage  1 0".
        Log("ShowMessage " + text + " " + std::to_string(kind) + " " + std::to_string(value));
    }
    void StartQuestion(const std::string& question, const std::string& yes, const std::string& no,
                       const std::string& extra) override {
        // The bars keep empty parts visible: a question with no answers reads "Ride along?|||".
        Log("StartQuestion " + question + "|" + yes + "|" + no + "|" + extra);
    }
    void HideMessage() override { Log("HideMessage"); }
    int32_t GetMessageKind() const override { return messageKind; }
    bool GetLastQuestionAnswer() const override { return firstAnswer; }
    void ShowTutorial(int32_t entry) override { Log("ShowTutorial " + std::to_string(entry)); }
    void CleanTutorials() override { Log("CleanTutorials"); }
    bool IsTutorialShowing() const override { return tutorialShowing; }
    void SetTutorialMode(bool on) override { Log(std::string("SetTutorialMode ") + Bit(on)); }
    void SetMarker(Entity* entity, bool add, int32_t frame) override {
        // A null entity is written as id 0, so a marker call without a target would show up in the
        // log instead of crashing the test.
        Log("SetMarker " + std::to_string(entity ? entity->GetId() : 0) + " " + Bit(add) + " " +
            std::to_string(frame));
    }
    void StartLockPuzzle(int32_t minMoves, int32_t maxMoves, int32_t tries) override {
        Log("StartLockPuzzle " + std::to_string(minMoves) + " " + std::to_string(maxMoves) + " " +
            std::to_string(tries));
    }
    bool GetMinigameResult() const override { return minigameWon; }
    bool IsPlaying() const override { return playing; }
    // The gameplay state's countdown: 4000 ms when started, finished at 1000 ms or less.
    void StartCountdown() override {
        Log("StartCountdown");
        countdownActive = true;
        countdownMs = 4000;
    }
    void StopCountdown() override {
        Log("StopCountdown");
        countdownActive = false;
        countdownMs = 0;
    }
    // A countdown that was never started or was stopped counts as finished. The limit is
    // inclusive: 1001 ms is still running, 1000 ms is done.
    bool IsCountdownFinished() const override { return !countdownActive || countdownMs <= 1000; }
    void SetControlSwitch(int32_t index, bool on) override {
        Log("SetControlSwitch " + std::to_string(index) + " " + Bit(on));
    }

    // The tests set these fields by hand. Showing a message or question only logs it, so
    // messageKind stays as it is until a test changes it: 0 for nothing, 1 message, 2 dialog, 3
    // question, 4 title.
    int32_t messageKind = 0;
    bool firstAnswer = false;
    bool tutorialShowing = false;
    bool minigameWon = false;
    bool playing = false;
    bool countdownActive = false;
    int32_t countdownMs = 0;

private:
    static const char* Bit(bool on) { return on ? "1" : "0"; }
    void Log(const std::string& line) { log.push_back(line); }
    std::vector<std::string>& log;
};

class ScriptDialogFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        level.scene.strings.reserve(256);
        // Only these four names exist in the pack. Tests use 'Nobody' as a name with no text, so
        // it must not be added here.
        TextPackWriter pack(1);
        pack.SetText(0, Greeting, "Howdy, stranger");
        pack.SetId("Greeting", Greeting);
        pack.SetText(0, Ask, "Ride along?");
        pack.SetId("Ask", Ask);
        pack.SetText(0, Yes, "Sure");
        pack.SetId("Yes", Yes);
        pack.SetText(0, No, "Not today");
        pack.SetId("No", No);
        // The pack has to be on disk before the table is pointed at it and loaded, and a failure
        // at either step ends the set-up.
        ASSERT_TRUE(pack.Save(dir.File("texts")));
        texts.SetPackName(PooledString(dir.File("texts").c_str()));
        ASSERT_TRUE(texts.Load(0));
        auto recording = std::make_unique<RecordingGameplay>(log);
        // The raw pointer is taken before the move empties the unique_ptr. Ownership then passes
        // to ScriptGameplay, so the pointer may be used only while this gameplay is installed.
        gameplay = recording.get();
        ScriptGameplay::Install(std::move(recording));
        RegisterScriptFunctions(host);
    }
    // The installed gameplay and the skipping flag are shared by the whole process, so both are
    // put back to keep one test from affecting the next.
    void TearDown() override {
        ScriptGameplay::Install(nullptr);
        ScriptSkipping::Set(false);
    }

    bool Run(const std::string& text) { return host.RunChunk(text, "test"); }
    // The value of a Lua expression: "true", "false" or "other".
    std::string Probe(const std::string& expression) {
        // The result goes through a global, because a chunk hands nothing back to the test. Should
        // the chunk fail, the global keeps its earlier value, but this expectation has already
        // failed the test.
        EXPECT_TRUE(Run("probe = " + expression)) << expression;
        lua_getglobal(host.GetState(), "probe");
        const int type = lua_type(host.GetState(), -1);
        const bool truth = lua_toboolean(host.GetState(), -1);
        lua_pop(host.GetState(), 1);
        // Nil and numbers become "other", so a function that returns nothing is not mistaken for
        // one that returns false.
        if (type != LUA_TBOOLEAN) return "other";
        return truth ? "true" : "false";
    }
    // The calls one chunk made.
    std::vector<std::string> Calls(const std::string& text) {
        // Clearing first limits the result to this chunk's calls. The caller gets a copy, so a
        // later call does not change it.
        log.clear();
        EXPECT_TRUE(Run(text)) << text;
        return log;
    }
    template <class T = Entity>
    T* Make(int32_t id, const char* name) {
        // Only the id and the name are filled in, the two ways in which scripts look an entity up.
        EntityRecordDesc record;
        record.id = id;
        record.name = level.S(name);
        level.Install();
        bool read = false;
        T* object = level.ReadNew<T>(record, &read);
        EXPECT_TRUE(read);
        return object;
    }

    // The shift binds tighter than the or, so this is 1024 + 3 = 1027 and the next three are 1028
    // to 1030. Reminders are checked against these numbers rather than against the text.
    static constexpr uint16_t Greeting = 1 << 10 | 3;
    static constexpr uint16_t Ask = 1 << 10 | 4;
    static constexpr uint16_t Yes = 1 << 10 | 5;
    static constexpr uint16_t No = 1 << 10 | 6;

    // Members are destroyed in reverse order, so the script host goes before the level and the
    // text table, and the folder goes last.
    TempDir dir;
    TextTable texts;
    test_support::InstalledGameScreens screens;
    BasicLevelFixture<World> level;
    LuaManager host;
    std::vector<std::string> log;
    RecordingGameplay* gameplay = nullptr;
};

using Lines = std::vector<std::string>;

// Missing or mistyped arguments become empty text, 0 or false and the call still goes through.
// ShowTitle replaces the given 99 with 3000. StartQuestion takes its answers from the second and
// fourth arguments, so the values after each answer, even a valid text name such as 'Greeting',
// have no effect.
TEST_F(ScriptDialogFunctionsTest, CallsReachTheGameplayWithTextsAndDefaults) {
    struct Case {
        const char* script;
        Lines calls;
    } cases[] = {
        {"ShowMessage('Greeting', 2500)", {"ShowMessage Howdy, stranger 1 2500"}},
        {"ShowMessage('Greeting')", {"ShowMessage Howdy, stranger 1 0"}},
        {"ShowMessage('Nobody', 'soon')", {"ShowMessage  1 0"}},
        {"ShowMessage()", {"ShowMessage  1 0"}},
        {"StartDialog('Greeting', 0)", {"ShowMessage Howdy, stranger 2 0"}},
        {"StartDialog({}, 1200)", {"ShowMessage  2 1200"}},
        {"ShowTitle('Greeting', 99)", {"ShowMessage Howdy, stranger 4 3000"}},
        {"HideMessage(1)", {"HideMessage"}},
        {"StartQuestion('Ask', 'Yes', 7, 'No', 8)", {"StartQuestion Ride along?|Sure|Not today|"}},
        {"StartQuestion('Ask')", {"StartQuestion Ride along?|||"}},
        {"StartQuestion('Ask', 'No', 'Greeting', 'Yes')",
         {"StartQuestion Ride along?|Not today|Sure|"}},
        {"StartCarRush(3, 9, 2)", {"StartLockPuzzle 3 9 2"}},
        {"StartCarRush('three', nil)", {"StartLockPuzzle 0 0 0"}},
        {"_TheFinalCountDown()", {"StartCountdown"}},
        {"SetTutorialMode(true)", {"SetTutorialMode 1"}},
        {"SetTutorialMode()", {"SetTutorialMode 0"}},
        {"CleanTutorials()", {"CleanTutorials"}},
        {"SetSlotMachineEnabled(true)", {}},
    };
    // The whole list is compared, so an extra call fails a row just as a missing one does. An
    // empty list means that nothing reached the gameplay.
    for (const Case& c : cases) EXPECT_EQ(Calls(c.script), c.calls) << c.script;
}

TEST_F(ScriptDialogFunctionsTest, SkippingSilencesDialogsAndHoldsThemOpen) {
    ScriptSkippingScope skipping;
    EXPECT_EQ(Calls("StartDialog('Greeting', 500)"), Lines{});
    // messageKind is still 0 here, so the answer comes from skipping and not from the gameplay.
    EXPECT_EQ(Probe("IsDialogOpen()"), "true");
    // Messages and titles still show: only dialogs wait on the player.
    EXPECT_EQ(Calls("ShowTitle('Greeting')"), Lines{"ShowMessage Howdy, stranger 4 3000"});
}

// The prelude's blocking forms wait a step at a time while a dialog or question is up; a
// timed message does not hold them.
TEST_F(ScriptDialogFunctionsTest, ShowDialogAndShowQuestionWaitWhileOpen) {
    ASSERT_TRUE(Run("function talk() ShowDialog('Greeting', 0) end "
                    "function ask() answer = ShowQuestion('Ask', 'Yes', 1, 'No', 2) end"));
    const int32_t talk = host.GetFunctionRef("talk");
    // Set before the thread starts, because the recorder does not change the kind by itself. With
    // 0 the function would find nothing open and end without waiting.
    gameplay->messageKind = 2;
    ASSERT_EQ(host.StartThread(talk), LuaManager::Started);
    EXPECT_EQ(log, Lines{"ShowMessage Howdy, stranger 2 0"});
    host.UpdateThreads();
    EXPECT_TRUE(host.IsFunctionRunning(talk));
    // Kind 1 is a timed message, so the next update lets the thread run to its end.
    gameplay->messageKind = 1;
    host.UpdateThreads();
    EXPECT_FALSE(host.IsFunctionRunning(talk));

    const int32_t ask = host.GetFunctionRef("ask");
    gameplay->messageKind = 3;
    ASSERT_EQ(host.StartThread(ask), LuaManager::Started);
    host.UpdateThreads();
    EXPECT_TRUE(host.IsFunctionRunning(ask));
    gameplay->messageKind = 0;
    // The answer must be in place before the update that resumes the thread, which reads it once
    // the question has closed and stores it in the global.
    gameplay->firstAnswer = true;
    host.UpdateThreads();
    EXPECT_FALSE(host.IsFunctionRunning(ask));
    EXPECT_EQ(Probe("answer"), "true");
}

TEST_F(ScriptDialogFunctionsTest, OnlyADialogQuestionOrTitleCountsAsOpen) {
    // Indexed by message kind: nothing and a timed message count as closed, while dialog, question
    // and title count as open.
    const char* expected[] = {"false", "false", "true", "true", "true"};
    for (int32_t kind = 0; kind <= 4; ++kind) {
        gameplay->messageKind = kind;
        EXPECT_EQ(Probe("IsDialogOpen()"), expected[kind]) << kind;
    }
}

TEST_F(ScriptDialogFunctionsTest, QueriesAnswerFromTheGameplayAndFalseWithoutIt) {
    gameplay->firstAnswer = true;
    gameplay->minigameWon = true;
    gameplay->playing = true;
    EXPECT_EQ(Probe("GetLastQuestionAnswer()"), "true");
    EXPECT_EQ(Probe("GetMinigameResult()"), "true");
    EXPECT_EQ(Probe("IsPlaying()"), "true");
    // The inverse of tutorialShowing, which is still false at this point.
    EXPECT_EQ(Probe("_IsTutorialFinished()"), "true");
    gameplay->tutorialShowing = true;
    EXPECT_EQ(Probe("_IsTutorialFinished()"), "false");

    // From here on the gameplay pointer must not be used. Without a gameplay the countdown reads
    // as unfinished, although an installed gameplay whose countdown never started reads as
    // finished.
    ScriptGameplay::Install(nullptr);
    for (const char* query : {"GetLastQuestionAnswer()", "GetMinigameResult()", "IsPlaying()",
                              "IsDialogOpen()", "_IsTheFinalCountDownFinished()"})
        EXPECT_EQ(Probe(query), "false") << query;
    // No gameplay shows no tutorial, so a script waiting for one to end goes on.
    EXPECT_EQ(Probe("_IsTutorialFinished()"), "true");
    // These calls have nowhere to go, but must still run without a script error.
    EXPECT_TRUE(Run("ShowMessage('Greeting', 1) StartQuestion('Ask') SetMarker(-2, true)"));
}

TEST_F(ScriptDialogFunctionsTest, CountdownFinishesAtOneSecondLeftOrWhenSkipped) {
    EXPECT_EQ(Probe("_IsTheFinalCountDownFinished()"), "true"); // never started
    ASSERT_TRUE(Run("_TheFinalCountDown()"));
    EXPECT_EQ(Probe("_IsTheFinalCountDownFinished()"), "false");
    gameplay->countdownMs = 1001;
    EXPECT_EQ(Probe("_IsTheFinalCountDownFinished()"), "false");
    gameplay->countdownMs = 1000;
    EXPECT_EQ(Probe("_IsTheFinalCountDownFinished()"), "true");

    // Starting again puts the time back to 4000 ms, so the true answer below can come only from
    // skipping.
    ASSERT_TRUE(Run("_TheFinalCountDown()"));
    ScriptSkippingScope skipping;
    EXPECT_EQ(Probe("_IsTheFinalCountDownFinished()"), "true");
    // The query itself stopped the countdown: under skipping it calls StopCountdown, which clears
    // both fields.
    EXPECT_FALSE(gameplay->countdownActive);
    EXPECT_EQ(gameplay->countdownMs, 0);
}

// Case, a missing letter and a trailing space each prevent a match. The name ending in a zero byte
// is 13 bytes long against 12 for 'Tutorial_Pad', so a comparison that stops at the zero would
// wrongly accept it. 'NULL' is an ordinary entry, and a number is not taken as an index.
TEST_F(ScriptDialogFunctionsTest, TutorialsMatchTheirNamesExactly) {
    struct Case {
        const char* script;
        Lines calls;
    } cases[] = {
        {"_ShowTutorial('Tutorial_Pad')", {"ShowTutorial 0"}},
        {"_ShowTutorial('Tutorial_Intro')", {"ShowTutorial 58"}},
        {"_ShowTutorial('NULL')", {"ShowTutorial 39"}},
        {"_ShowTutorial('Tutorial_SecondReward')", {"ShowTutorial 49"}},
        {"_ShowTutorial('tutorial_pad')", {}},
        {"_ShowTutorial('TUTORIAL_PAD')", {}},
        {"_ShowTutorial('Tutorial_Pa')", {}},
        {"_ShowTutorial('Tutorial_Pad ')", {}},
        {"_ShowTutorial('Tutorial_Pad\\0')", {}},
        {"_ShowTutorial('')", {}},
        {"_ShowTutorial(3)", {}},
        {"_ShowTutorial()", {}},
        {"_ShowTutorial({})", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Calls(c.script), c.calls) << c.script;
}

TEST(TutorialTable, EveryNameIsFoundAtItsOwnIndex) {
    // Stops the test on a wrong size, since the checks below index up to entry 58.
    ASSERT_EQ(TutorialTable.size(), 59u);
    // Also proves the names unique: of two equal names, a lookup could return only one index.
    for (size_t i = 0; i < TutorialTable.size(); ++i)
        EXPECT_EQ(FindTutorialByName(TutorialTable[i].name), int32_t(i)) << TutorialTable[i].name;
    // Entries may share elements, so an element does not identify a tutorial; the name does.
    EXPECT_EQ(TutorialTable[24].firstElement, TutorialTable[51].firstElement);
    EXPECT_EQ(TutorialTable[58].lastElement, 501);
}

TEST_F(ScriptDialogFunctionsTest, ControlSwitchesKeepTheirOrder) {
    // The position in this list is the index the gameplay receives, so SetShootEnabled(true) must
    // give "SetControlSwitch 2 1". Reordering the names breaks that match.
    const char* names[] = {"SetVpadEnabled",
                           "SetRollEnabled",
                           "SetShootEnabled",
                           "SetAimEnabled",
                           "SetSpawnHorseEnabled",
                           "SetSpurEnabled",
                           "SetMenusEnabled",
                           "SetHorseActionsEnabled",
                           "SetBashingEnabled",
                           "SetQuestTeleportEnabled",
                           "SetCloseQuestInterfaceEnabled",
                           "SetExitQuestEnabled"};
    for (size_t i = 0; i < std::size(names); ++i) {
        const std::string index = std::to_string(i);
        const std::string name = names[i];
        // True and the number 1 switch on; a missing argument and the string 'x' switch off. This
        // differs from Lua's own rule, under which any string is true.
        EXPECT_EQ(Calls(name + "(true) " + name + "() " + name + "(1) " + name + "('x')"),
                  (Lines{"SetControlSwitch " + index + " 1", "SetControlSwitch " + index + " 0",
                         "SetControlSwitch " + index + " 1", "SetControlSwitch " + index + " 0"}))
            << name;
    }
}

// Frame 140 stands for 'interact', 139 for 'position' and 89 for anything else, including
// 'Positions' and a number. Removing a marker still passes the frame, and an entity that cannot be
// found produces no call.
TEST_F(ScriptDialogFunctionsTest, MarkersTakeTheirIconFromTheKindInAnyCase) {
    Make(4100, "sheriff");
    struct Case {
        const char* script;
        Lines calls;
    } cases[] = {
        {"SetMarker(4100, true)", {"SetMarker 4100 1 89"}},
        {"SetMarker('sheriff', true, 'Interact')", {"SetMarker 4100 1 140"}},
        {"SetMarker(4100, true, 'INTERACT')", {"SetMarker 4100 1 140"}},
        {"SetMarker(4100, true, 'position')", {"SetMarker 4100 1 139"}},
        {"SetMarker(4100, true, 'Positions')", {"SetMarker 4100 1 89"}},
        {"SetMarker(4100, true, 3)", {"SetMarker 4100 1 89"}},
        {"SetMarker(4100, false, 'interact')", {"SetMarker 4100 0 140"}},
        {"SetMarker(4100)", {"SetMarker 4100 0 89"}},
        {"SetMarker('nobody', true)", {}},
        {"SetMarker(nil, true)", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Calls(c.script), c.calls) << c.script;

    // A spawn area marks the characters it spawns from now on, not itself.
    NPCSpawnArea* area = Make<NPCSpawnArea>(4200, "camp");
    ASSERT_NE(area, nullptr);
    // The empty log shows that the gameplay was not asked to mark the area; the kind is kept in
    // the area instead.
    EXPECT_EQ(Calls("SetMarker('camp', true, 'Interact')"), Lines{});
    EXPECT_EQ(area->markerKind, NPCSpawnArea::MarkerInteract);
    EXPECT_EQ(Calls("SetMarker(4200, false, 'interact')"), Lines{});
    // Switching off clears the kind even though 'interact' was passed again.
    EXPECT_EQ(area->markerKind, NPCSpawnArea::NoMarker);
}

TEST_F(ScriptDialogFunctionsTest, RemindersQueueTheTextIndexOrReplaceTheShownOne) {
    // The scripts are given no reference to the queue, so it has to exist before they add to it.
    HudNotificationQueue queue;
    ASSERT_TRUE(Run("AddReminder('Greeting')"));
    // A reminder only waits when it is added; the update makes it the current one.
    queue.Update(16);
    ASSERT_NE(queue.GetCurrent(), nullptr);
    EXPECT_EQ(queue.GetCurrent()->textId, Greeting);
    EXPECT_EQ(queue.GetCurrent()->kind, HudNotificationQueue::Message);
    EXPECT_EQ(queue.GetCurrent()->value, -1);

    // Queued behind the shown one, or in its place with the shown one queued again.
    ASSERT_TRUE(Run("AddReminder('Ask', false)"));
    EXPECT_EQ(queue.GetCurrent()->textId, Greeting);
    EXPECT_EQ(queue.GetPendingCount(), 1u);
    ASSERT_TRUE(Run("AddReminder('Yes', true)"));
    // Replacing leaves nothing on show until the next update. The three waiting are 'Greeting',
    // which was on show, 'Ask' and 'Yes'.
    EXPECT_EQ(queue.GetCurrent(), nullptr);
    EXPECT_EQ(queue.GetPendingCount(), 3u);

    ASSERT_TRUE(Run("AddReminder('Nobody') AddReminder() AddReminder(12)"));
    // An unknown name, a missing argument and a number add nothing, not even an empty reminder.
    EXPECT_EQ(queue.GetPendingCount(), 3u);
    ASSERT_TRUE(Run("CleanReminders()"));
    EXPECT_EQ(queue.GetPendingCount(), 0u);
}

TEST_F(ScriptDialogFunctionsTest, PushNotificationPopupOpens) {
    EXPECT_TRUE(Run("ShowPushNotificationPopup()")); // no popup: nothing
    // Constructing the popup is enough for the script function to find it; the same call did
    // nothing a moment ago.
    Popup popup;
    ASSERT_TRUE(Run("ShowPushNotificationPopup()"));
    EXPECT_TRUE(popup.IsVisible());
    EXPECT_EQ(popup.GetKind(), Popup::KindPushNotifications);
}

// The tutorial-mode event as the tracking queue holds it.
TEST_F(ScriptDialogFunctionsTest, TrackingTutorialModeQueuesItsEvent) {
    // Declared before the manager, so the folder outlives it.
    TrackingTestFolder folder;
    tralo::TrackingManager manager{"1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION};
    // Gives the event type and then the name of its data field, both of which are looked for in
    // the queued JSON below.
    manager.ParseEventParameters("13731;tutorial_mode");
    // The script function reaches tracking through the installed quest services, so they must be
    // in place before the chunk runs.
    QuestServices::Install(std::make_unique<GameQuestServices>());
    ASSERT_TRUE(Run("SetTrackingTutorialMode(true) SetTrackingTutorialMode() "
                    "SetTrackingTutorialMode('yes')"));
    QuestServices::Install(nullptr);

    const std::vector<std::string> events = manager.GetQueuedEvents();
    ASSERT_EQ(events.size(), 3u);
    // True is sent as 14101; a missing argument and the string 'yes' are both sent as 14102.
    const int expected[] = {14101, 14102, 14102};
    for (size_t i = 0; i < events.size(); ++i) {
        Json::Value event;
        ASSERT_TRUE(Json::Reader().parse(events[i], event)) << events[i];
        EXPECT_EQ(event["type"].asInt(), 13731);
        EXPECT_EQ(event["data"]["ver"].asString(), "1.0.3");
        EXPECT_EQ(event["data"]["tutorial_mode"].asInt(), expected[i]) << events[i];
        // Only the version and the mode may be present, so an additional field fails here.
        EXPECT_EQ(event["data"].size(), 2u);
    }
}

} // namespace

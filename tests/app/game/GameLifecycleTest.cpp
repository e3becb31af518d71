/*
 * Drives a whole game on a test bed through pause, focus, context loss, keys and offer wall
 * awards, and checks the effects on sound, saves, tracking and the state stack. Time moves only
 * when a test advances the bed's clock, and a following tick turns it into game steps. Much of
 * what is checked lives in singletons and static flags, so the tests clear queues, flags and
 * recorded calls before they measure. One test installs a hook that runs on the file-writing
 * threads, and the last one runs with no game at all.
 */
#include "app/game/GS_Interrupt.h"
#include "app/game/Game.h"
#include "app/game/GameStateStack.h"
#include "app/game/OfferWallAward.h"
#include "app/game/TimerRegistry.h"
#include "engine/core/WholeFileWriter.h"
#include "game/quests/Inventory.h"
#include "gui/InputState.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/Popup.h"
#include "online/offerwall/TapjoyOnlineMgr.h"
#include "online/tracking/TrackingManager.h"
#include "render/effects/TextureManager.h"
#include "scene/models/ModelManager.h"
#include "social/front/ClientSNSInterface.h"
#include "sound/SoundManager.h"
#include "tests/support/GameTestBed.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Logs the name of each call in order, so a test can compare a whole sequence, including what must
// not have run. The tests create it with new and hand it to the state stack without deleting it;
// after the stack is destroyed they no longer use the old pointer.
class RecordingState : public GameState {
public:
    void Enter() override { calls.push_back("enter"); }
    void Leave() override { calls.push_back("leave"); }
    void Update() override { calls.push_back("update"); }
    void Render() override { calls.push_back("render"); }
    std::vector<std::string> calls;
};

class GameLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = &bed.Start();
        // Fetched after the start, so that it is the sound manager of the running game.
        sound = SoundManager::GetInstance();
    }
    void Frame() {
        // The clock moves before the tick, because the tick works from the time that has passed.
        bed.clock.AdvanceMs(40);
        game->Tick();
    }

    GameTestBed bed;
    Game* game = nullptr;
    SoundManager* sound = nullptr;
};

TEST_F(GameLifecycleTest, PauseWithoutAWorldStoresTheTimeAndPausesTheSoundOnce) {
    bed.clock.Set(1700000123, 456000);
    // A settings file left over from the start would spoil the check below that the pause wrote
    // none.
    std::filesystem::remove(bed.saveFolder.File("save_settings"));
    game->Pause();
    EXPECT_EQ(game->GetPauseSeconds(), 1700000123);
    EXPECT_EQ(game->GetPauseMicroseconds(), 456000);
    EXPECT_TRUE(Game::IsSoundPaused());
    EXPECT_TRUE(sound->IsMusicPaused());
    EXPECT_TRUE(sound->AreSoundsPaused());
    EXPECT_TRUE(sound->AreAmbientLoopsPaused());
    // Without a World nothing is saved, no event is sent and no reminder is scheduled.
    EXPECT_FALSE(std::filesystem::exists(bed.saveFolder.File("save_settings")));
    EXPECT_EQ(bed.host.cancels, 0);

    // A second pause changes nothing; focus resumes once.
    sound->ResumeSounds();
    // The sounds were just resumed directly, without the game knowing, so a second pause that
    // acted again would show as paused sounds.
    game->Pause();
    EXPECT_FALSE(sound->AreSoundsPaused());
    game->OnFocusGained();
    EXPECT_FALSE(Game::IsSoundPaused());
    EXPECT_FALSE(sound->IsMusicPaused());
    // This pause bypasses the game, whose own paused flag stays clear; gaining focus must undo
    // only a pause the game made.
    sound->PauseMusic();
    game->OnFocusGained(); // not paused by the game: left alone
    EXPECT_TRUE(sound->IsMusicPaused());

    game->Suspend();
    EXPECT_TRUE(Game::IsSoundPaused());
    game->OnFocusGained();
    EXPECT_FALSE(Game::IsSoundPaused());
}

TEST_F(GameLifecycleTest, PauseWritesTheTrackingQueuesSoAKillLosesNoEvent) {
    tralo::TrackingManager* tracking = tralo::TrackingManager::GetInstance();
    ASSERT_NE(tracking, nullptr);
    tracking->pushEventToMessageQueue("{\"e\":1}");
    // No frame runs between the pause and the checks, so the queue must be on disk by the time the
    // call returns.
    game->Pause();
    EXPECT_TRUE(std::filesystem::exists(
        bed.applicationFolder.File(tralo::TrackingManager::MainQueueFile2)));
    ASSERT_FALSE(tracking->GetMessages().empty());
    // The message stays in the queue but is now marked as stored in the file.
    EXPECT_TRUE(tracking->GetMessages().back()->fromFile);
}

// The threads that reached a stage of writing a tracking queue file (the frames write other
// saves themselves).
std::mutex writersLock;
// Filled from whichever thread writes, so access goes through writersLock while the hook is
// installed.
std::vector<std::thread::id> writers;

// The stage is ignored, so one file can add the same thread several times; only the set of threads
// matters to the test.
void RecordWriter(WholeFileWriter::Stage, const char* path) {
    if (!strstr(path, "tracking_data")) return;
    std::lock_guard<std::mutex> hold(writersLock);
    writers.push_back(std::this_thread::get_id());
}

TEST_F(GameLifecycleTest, TheFramesLeaveTheTrackingQueueFilesToTheWorkerThread) {
    tralo::TrackingManager* tracking = tralo::TrackingManager::GetInstance();
    ASSERT_NE(tracking, nullptr);
    // Lets any earlier rewrite finish, so that the one the loop below detects is new and the list
    // can be cleared before the hook is set.
    tracking->WaitForFiles();
    tracking->pushEventToMessageQueue("{\"e\":1}");
    writers.clear();
    WholeFileWriter::SetStageHook(RecordWriter);
    // The send timer runs out after three seconds of frames and saves what came since.
    int frames = 0;
    // 200 frames of 40 ms are 8 seconds of game time, well past the 75 frames that three seconds
    // take. The loop stops at the first rewrite.
    for (; frames < 200 && !tracking->IsWritingFiles(); ++frames) {
        bed.clock.AdvanceMs(40);
        game->Tick();
    }
    ASSERT_TRUE(tracking->IsWritingFiles()) << "no rewrite started in " << frames << " frames";
    // Later frames take the files in once the worker has written them.
    for (int wait = 0; wait < 10000 && tracking->IsWritingFiles(); ++wait) {
        // The worker runs in real time, which the test clock does not give it, hence a true sleep
        // in each round. The ticks are needed as well, since a frame has to take the result in
        // before the writing flag clears.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        bed.clock.AdvanceMs(40);
        game->Tick();
    }
    WholeFileWriter::SetStageHook(nullptr);
    ASSERT_FALSE(tracking->IsWritingFiles());
    ASSERT_FALSE(tracking->GetMessages().empty());
    EXPECT_TRUE(tracking->GetMessages().back()->fromFile);
    std::lock_guard<std::mutex> hold(writersLock);
    // With an empty list the loop below would pass without having checked anything.
    ASSERT_FALSE(writers.empty());
    // This thread calls the ticks, so its id stands for the logic step.
    for (std::thread::id writer : writers)
        EXPECT_NE(writer, std::this_thread::get_id()) << "a file was written on the logic step";
}

TEST_F(GameLifecycleTest, ContextRestoredRunsTheInterruptForThreeFramesAndReturns) {
    auto* previous = new RecordingState();
    GameStateStack::ChangeState(previous);
    // Drops the calls made by the change of state, so the log begins with the interrupt.
    previous->calls.clear();
    TimerRegistry::GetInstance()->Find("playTimeSession")->AddTime(30.0f);
    // Constructing an inventory is enough to make it the one the game finds; its 120 coins and 7
    // cash must turn up in the event.
    Inventory inventory;
    inventory.AddMoney(120, Inventory::Coins);
    inventory.AddMoney(7, Inventory::Cash);
    // The layout names the fields that follow the event's number. The queue is emptied afterwards,
    // so the single event found later can only come from the interrupt.
    tralo::TrackingManager::GetInstance()->ParseEventParameters("2699;time;coins;cash;lvl;hp");
    tralo::TrackingManager::GetInstance()->ClearQueuedEvents();

    game->OnContextRestored();
    EXPECT_TRUE(GS_Interrupt::IsActive());
    EXPECT_TRUE(Game::IsSoundPaused());
    EXPECT_EQ(bed.host.progress, std::vector<int32_t>{1});
    EXPECT_TRUE(TapjoyOnlineMgr::GetInstance()->IsCheckRequested());
    EXPECT_EQ(ClientSNSInterface::GetInstance()->GetResumeCount(), 1);
    // The state has been left but not destroyed: the same object is entered again when the
    // interrupt ends.
    EXPECT_EQ(previous->calls, std::vector<std::string>{"leave"});
    // The play time went out with event 2699, and the timer started again.
    auto events = tralo::TrackingManager::GetInstance()->GetQueuedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("\"type\" : 2699"), std::string::npos);
    EXPECT_NE(events[0].find("\"time\" : 30.0,"), std::string::npos) << events[0];
    EXPECT_NE(events[0].find("\"coins\" : 120,"), std::string::npos) << events[0];
    EXPECT_NE(events[0].find("\"cash\" : 7,"), std::string::npos) << events[0];
    // The layout names this field, yet the event must go out without it here.
    EXPECT_EQ(events[0].find("\"lvl\""), std::string::npos) << events[0];
    EXPECT_FLOAT_EQ(TimerRegistry::GetInstance()->Find("playTimeSession")->GetElapsed(), 0.0f);

    // Reloads are counted from this point, so earlier ones do not matter; the first two frames
    // together must add exactly one.
    int reloads = ModelManager::GetInstance()->GetReloadCount();
    Frame();
    Frame();
    EXPECT_EQ(ModelManager::GetInstance()->GetReloadCount(), reloads + 1);
    EXPECT_EQ(TextureManager::GetInstance()->GetUnloadAllCount(), 1);
    EXPECT_EQ(TextureManager::GetInstance()->streamingEnabled, 1);
    EXPECT_TRUE(GS_Interrupt::IsActive());
    // Only the interrupt state ran in those frames.
    EXPECT_EQ(previous->calls, std::vector<std::string>{"leave"});

    // The third frame ends the interrupt: sound resumes, the host gets progress 0 after its
    // earlier 1, and the previous state is entered but not yet updated.
    Frame();
    EXPECT_FALSE(GS_Interrupt::IsActive());
    EXPECT_FALSE(Game::IsSoundPaused());
    EXPECT_EQ(bed.host.progress, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(GameStateStack::GetCurrent(), previous);
    EXPECT_EQ(previous->calls, (std::vector<std::string>{"leave", "enter"}));
    // Something is still pending on the stack here; one more frame clears it, and the interrupt's
    // instance is gone with it.
    ASSERT_NE(GameStateStack::GetPending(), nullptr);
    Frame();
    EXPECT_EQ(GameStateStack::GetPending(), nullptr);
    EXPECT_EQ(GS_Interrupt::GetInstance(), nullptr);
}

TEST_F(GameLifecycleTest, InterruptKeepsAPauseOfTheGameAndMarksTheLockPuzzle) {
    GameStateStack::ChangeState(new RecordingState());
    InterfaceManager::GetInstance()->RequestPush(GS_Interrupt::LockPuzzleMenu);
    // A requested push takes effect in the update, so the menu is open before the interrupt
    // begins.
    InterfaceManager::GetInstance()->Update(40);
    game->Pause();
    sound->ResumeSounds(); // paused once, by the game
    game->OnContextRestored();
    EXPECT_FALSE(sound->AreSoundsPaused()); // not paused a second time
    for (int i = 0; i < 3; ++i) Frame();
    // The mark is expected once the interrupt has run its three frames. Its end also lifts the
    // pause that the game had made beforehand.
    EXPECT_TRUE(GS_Interrupt::lockPuzzleInterrupted);
    EXPECT_FALSE(Game::IsSoundPaused());
    EXPECT_FALSE(sound->IsMusicPaused());
}

TEST_F(GameLifecycleTest, AnInterruptDeletedEarlyDoesNotStopTheFrameLoop) {
    auto* state = new RecordingState();
    GameStateStack::ChangeState(state);
    game->OnContextRestored();
    // The interrupt is destroyed while still active. If its active flag survived, the frame loop
    // would go on serving it and the next state would get no updates.
    GameStateStack::DestroyAll(); // as a level change does
    EXPECT_FALSE(GS_Interrupt::IsActive());
    auto* next = new RecordingState();
    GameStateStack::ChangeState(next);
    Frame(); // the first frame of this game: three steps
    EXPECT_EQ(next->calls,
              (std::vector<std::string>{"enter", "render", "update", "update", "update"}));
}

TEST_F(GameLifecycleTest, KeysWithoutAGameplayState) {
    // A key without a mapping gives -1 and must leave the set of held keys untouched.
    EXPECT_EQ(game->MapKeyCode(65), -1);
    game->OnKeyDown(65);
    EXPECT_EQ(InputState::GetInstance()->GetKeyDownSet(), 0u);

    game->OnKeyUp(4);
    EXPECT_TRUE(Game::backPressed);
    // The flags are static and stay raised until cleared, so each check resets its own before the
    // next key.
    Game::backPressed = false;
    game->OnKeyUp(82);
    EXPECT_TRUE(Game::menuPressed);
    Game::menuPressed = false;

    InterfaceManager* menus = InterfaceManager::GetInstance();
    menus->RequestPush(3);
    menus->Update(40);
    game->OnKeyUp(305);
    // Both flags are checked, as a key that raised the two together would otherwise go unnoticed.
    EXPECT_TRUE(Game::menuPressed);
    EXPECT_FALSE(Game::backPressed);
    Game::menuPressed = false;
    menus->RequestPush(2);
    menus->Update(40);
    game->OnKeyUp(1004);
    EXPECT_TRUE(Game::backPressed);
    EXPECT_FALSE(Game::menuPressed);
    EXPECT_TRUE(game->CanRotate());
}

TEST_F(GameLifecycleTest, OfferWallAwardIsCreditedSavedTrackedAndShown) {
    tralo::TrackingManager::GetInstance()->ParseEventParameters("24928;amount");
    tralo::TrackingManager::GetInstance()->ClearQueuedEvents();
    // Only positive amounts count: after 50, 0 and -5 the pending award is 50, not 45.
    TapjoyOnlineFacade::AlertAward(50, 0, 0, 0);
    TapjoyOnlineFacade::AlertAward(0, 0, 0, 0);
    TapjoyOnlineFacade::AlertAward(-5, 0, 0, 0);
    EXPECT_TRUE(IsOfferWallAwardPending());
    EXPECT_EQ(GetPendingOfferWallAward(), 50);

    // Without an inventory nothing is credited and the award waits; a second one adds up.
    EXPECT_FALSE(ApplyOfferWallAward(game));
    OnOfferWallAward(25);
    EXPECT_EQ(GetPendingOfferWallAward(), 75);

    // From here on there is an inventory to credit, so the same call that just failed now
    // succeeds.
    Inventory inventory;
    EXPECT_TRUE(ApplyOfferWallAward(game));
    EXPECT_EQ(inventory.GetCash(), 75);
    EXPECT_FALSE(IsOfferWallAwardPending());
    EXPECT_EQ(Popup::GetInstance()->GetText(), "75 "); // no texts pack: the text is empty
    EXPECT_EQ(Popup::GetInstance()->GetKind(), Popup::KindMessage);
    auto events = tralo::TrackingManager::GetInstance()->GetQueuedEvents();
    // The awards of 50 and 25 were merged while waiting, so one event carries 75.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("\"amount\" : 75,"), std::string::npos) << events[0];
    EXPECT_TRUE(std::filesystem::exists(bed.saveFolder.File("save_tracking")));
    EXPECT_FALSE(ApplyOfferWallAward(game)); // nothing pending

    // Amounts add up without overflow.
    OnOfferWallAward(INT32_MAX);
    // The sum stops at INT32_MAX instead of wrapping to a negative number.
    OnOfferWallAward(INT32_MAX);
    EXPECT_EQ(GetPendingOfferWallAward(), INT32_MAX);
    // The pending award is not held by the fixture, so it is cleared here to keep it out of later
    // tests.
    ClearOfferWallAward();
}

// A plain test without the fixture, so no test bed starts a game. The award is dropped, not kept
// for a game that starts later.
TEST(OfferWallAwardTest, AwardBeforeTheGameExistsIsIgnored) {
    OnOfferWallAward(50);
    EXPECT_FALSE(IsOfferWallAwardPending());
    EXPECT_EQ(GetPendingOfferWallAward(), 0);
}

} // namespace

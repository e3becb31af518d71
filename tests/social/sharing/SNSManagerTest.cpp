// The sharing manager over the front, with the host library recorded and its completions
// posted by the test.
#include "social/sharing/SNSManager.h"
#include "app/android/ScaledTouch.h"
#include "app/game/SNSRequestResultGameEvent.h"
#include "engine/core/EventManager.h"
#include "gui/TouchManager.h"
#include "platform/AndroidLog.h"
#include "social/front/ClientSNSInterface.h"
#include "social/front/SNSHostHooks.h"
#include "tests/support/SNSHostRecorder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

using game::sns::SNSRequestResultGameEvent;

namespace {
void Complete(SNSHostCompletion::Kind kind, std::string data = {}) {
    ClientSNSInterface::PostCompletion({CLIENT_SNS_FACEBOOK, kind, std::move(data)});
}

class SharingTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager.SetPlaceholder("%s", 0);
        manager.SetEventManager(&events, &game::sns::DispatchSNSResult);
        ClientSNSInterface::GetInstance()->initSNS(CLIENT_SNS_FACEBOOK);
        SNSHostRecorder::SetOnline(true);
        events.AddListener(201, std::make_shared<EventListener>(this, [this](auto event) {
                               // The name is not cached yet when the event arrives.
                               cachedAtEvent = manager.GetDataCache(3)->HasData(0);
                               auto* result =
                                   static_cast<SNSRequestResultGameEvent<201>*>(event.get());
                               nameEvents.push_back(result->GetSuccess());
                           }));
    }
    // Steps until the front's head waits on the host (or the queue is empty).
    void StepUntilWaiting() {
        for (int i = 0; i < 20; ++i) {
            manager.Update();
            const SNSRequest* head = ClientSNSInterface::GetInstance()->GetCurrentRequest();
            if (!head || head->status == SNS_STATUS_IN_PROGRESS) return;
        }
    }

    TempDir folder;
    SNSHostRecorder host{folder.Path()};
    TouchManager touches;
    EventManager events;
    SNSManager manager;
    std::vector<bool> nameEvents;
    bool cachedAtEvent = true;
};
} // namespace

TEST_F(SharingTest, ALoggedOutShareLogsInFetchesTheNameAndPosts) {
    AndroidLogClearCapture();
    manager.StartSharing(3, "%s plays", "http://link", "three %s", "four", "five %s");
    manager.StartSharing(3, "second", "", "", "", "");
    EXPECT_EQ(AndroidLogTexts("stdout"), "Start Sharing\n");
    EXPECT_FALSE(SnsAllowsGameUpdate());

    StepUntilWaiting();
    EXPECT_EQ(SNSHostRecorder::CallsStartingWith("login").size(), 1u);
    SNSHostRecorder::SetLoggedIn(1);
    Complete(SNSHostCompletion::DialogDidComplete);
    StepUntilWaiting();
    EXPECT_FALSE(SnsAllowsGameUpdate());
    EXPECT_EQ(SNSHostRecorder::CallsStartingWith("getMyInfo").size(), 1u);
    Complete(SNSHostCompletion::DataLoad, R"({"id":"9","name":"Ann %s"})");
    StepUntilWaiting(); // the name, then the refused duplicate name request, then the post
    EXPECT_EQ(nameEvents, std::vector<bool>{true});
    EXPECT_FALSE(cachedAtEvent);
    std::string name;
    EXPECT_TRUE(manager.GetDataCache(3)->GetData(0, name));
    EXPECT_EQ(name, "Ann %s");
    // Texts 1, 2, 3, 5, 4, the name inserted unexpanded and text 5 never searched.
    EXPECT_EQ(SNSHostRecorder::CallsStartingWith("postToWall"),
              std::vector<std::string>{"postToWall:Ann %s plays|http://link|three Ann %s|five "
                                       "%s|four"});
    EXPECT_FALSE(SnsAllowsGameUpdate());

    // The duplicate's failure dropped the first share and started the second, whose post is
    // refused in turn while the first post is queued; every ending moves the shares on.
    Complete(SNSHostCompletion::DialogDidComplete);
    StepUntilWaiting();
    EXPECT_EQ(SNSHostRecorder::CallsStartingWith("postToWall").size(), 1u);
    EXPECT_TRUE(SnsAllowsGameUpdate());
    EXPECT_EQ(manager.GetShareCount(), 0u);
}

TEST_F(SharingTest, ACachedNameIsFilledInAtOnce) {
    SNSHostRecorder::SetLoggedIn(1);
    manager.GetDataCache(3)->SetData(0, "Bo");
    manager.StartSharing(3, "%s and %s", "", "", "", "");
    EXPECT_TRUE(ClientSNSInterface::GetInstance()->IsCurrentRequest(3, 12));
    StepUntilWaiting();
    EXPECT_EQ(SNSHostRecorder::CallsStartingWith("postToWall"),
              std::vector<std::string>{"postToWall:Bo and Bo||||"});
}

TEST_F(SharingTest, FailuresAndUnsupportedNetworksDropShares) {
    manager.StartSharing(2, "%s", "", "", "", ""); // not supported: nothing happens
    EXPECT_EQ(manager.GetShareCount(), 0u);

    SNSHostRecorder::SetLoggedIn(1);
    manager.StartSharing(3, "%s", "", "", "", "");
    StepUntilWaiting();
    Complete(SNSHostCompletion::DialogDidNotComplete);
    StepUntilWaiting();
    EXPECT_EQ(manager.GetShareCount(), 0u);
    EXPECT_TRUE(nameEvents.empty());

    // Offline: the post is not sent and the share stays.
    SNSHostRecorder::SetOnline(false);
    EXPECT_FALSE(manager.IsLoggedIn(3));
    EXPECT_FALSE(manager.Login(3));
    EXPECT_FALSE(manager.Logout(3));
    manager.GetDataCache(3)->SetData(0, "Cy");
    manager.StartSharing(3, "%s", "", "", "", "");
    EXPECT_EQ(manager.GetShareCount(), 1u);
    EXPECT_TRUE(ClientSNSInterface::GetInstance()->isQueueIdle());
    SNSHostRecorder::SetOnline(true);
    EXPECT_TRUE(manager.IsLoggedIn(3));
    EXPECT_TRUE(manager.Logout(3));
}

TEST_F(SharingTest, NextShareOnAnEmptyQueueClearsTheTouches) {
    // The reset goes through the host hook the glue installs.
    SNSHostHooks hooks = GetSNSHostHooks();
    hooks.clearTouches = &ClearGameTouches;
    SetSNSHostHooks(hooks);
    touches.PushTouchDown(0, 10, 10);
    touches.Update();
    ASSERT_EQ(touches.GetSlot(0).state, TouchManager::Down);
    // A failed request with no share queued.
    ClientSNSInterface::GetInstance()->login(5);
    manager.Update();
    EXPECT_EQ(touches.GetSlot(0).state, TouchManager::Free);
}

TEST_F(SharingTest, QVLiveOutcomesBecomeEventsAndItsPostsLetTheGameRun) {
    std::vector<std::pair<int32_t, bool>> results;
    for (int32_t id : {202, 203})
        events.AddListener(
            id, std::make_shared<EventListener>(&results, [&results](auto event) {
                const bool success =
                    event->GetTypeId() == 202
                        ? static_cast<SNSRequestResultGameEvent<202>*>(event.get())->GetSuccess()
                        : static_cast<SNSRequestResultGameEvent<203>*>(event.get())->GetSuccess();
                results.emplace_back(event->GetTypeId(), success);
            }));
    ClientSNSInterface* front = ClientSNSInterface::GetInstance();
    front->queueErrorRequest(CLIENT_SNS_QVLIVE, SNS_REQUEST_TYPE_POST_TO_WALL, "refused");
    EXPECT_TRUE(SnsAllowsGameUpdate());
    front->queueErrorRequest(CLIENT_SNS_QVLIVE, SNS_REQUEST_TYPE_LOGIN, "refused");
    AndroidLogClearCapture();
    manager.Update();
    EXPECT_FALSE(SnsAllowsGameUpdate()); // the QVLive login is current now
    manager.Update();
    EXPECT_EQ(AndroidLogTexts("stdout"), "QVLive Post To Wall failed\n");
    EXPECT_EQ(results, (std::vector<std::pair<int32_t, bool>>{{203, false}, {202, false}}));
    EXPECT_TRUE(SnsAllowsGameUpdate());
}

TEST(SharingNetworks, ANameFromAnotherNetworkFillsTheFrontShare) {
    TempDir folder;
    SNSHostRecorder host(folder.Path());
    std::ifstream in(SNSFixture("snsconfig_all_networks.xml"), std::ios::binary);
    folder.Write("snsconfig.xml", std::string(std::istreambuf_iterator<char>(in), {}));
    SNSHostRecorder::SetOnline(true);
    SNSManager manager;
    manager.SetPlaceholder("%s", 0);
    ClientSNSInterface* front = ClientSNSInterface::GetInstance();
    front->initSNS(CLIENT_SNS_FACEBOOK);
    front->setInitialized(CLIENT_SNS_TEST);
    SNSHostRecorder::SetLoggedIn(1);
    front->getName(CLIENT_SNS_TEST); // queued before the share's own name request
    manager.StartSharing(CLIENT_SNS_FACEBOOK, "%s", "", "", "", "");
    for (int i = 0; i < 4; ++i) manager.Update();
    EXPECT_TRUE(front->hasRequest(CLIENT_SNS_FACEBOOK, SNS_REQUEST_TYPE_POST_TO_WALL));
    Complete(SNSHostCompletion::DataLoad, R"({"name":"Own"})"); // the share's own name request
    for (int i = 0; i < 4; ++i) manager.Update();
    // The test network's name had filled the Facebook share, and its post went out.
    EXPECT_EQ(SNSHostRecorder::CallsStartingWith("postToWall"),
              std::vector<std::string>{"postToWall:TesterMan||||"});
}

TEST_F(SharingTest, TheLoginStandInAnswersOnlyWhileOnline) {
    manager.SetLoggedInStandIn([](int32_t network) { return network == 5; });
    EXPECT_TRUE(manager.IsLoggedIn(5));
    EXPECT_FALSE(manager.IsLoggedIn(3));
    SNSHostRecorder::SetOnline(false);
    EXPECT_FALSE(manager.IsLoggedIn(5));
}

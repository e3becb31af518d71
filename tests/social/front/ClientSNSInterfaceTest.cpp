// The request front: validation and its failure records, the one-at-a-time queue, the host
// completions it applies and the time-out of a request that is never answered.
#include "social/front/ClientSNSInterface.h"
#include "platform/AndroidLog.h"
#include "social/front/SNSConfig.h"
#include "social/front/SNSSettings.h"
#include "tests/support/SNSHostRecorder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {
// Reads in binary mode so the fixture arrives byte for byte. A file that cannot be opened gives an
// empty string and no error of its own.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(SNSFixture(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Copy of what the tests compare of a finished request, kept because the request leaves the queue
// when it is popped.
struct Finished {
    int32_t network, type, status;
    std::string message;
    // Memberwise comparison, which lets EXPECT_EQ compare whole vectors of records.
    bool operator==(const Finished&) const = default;
};

// GoogleTest uses this operator to print the records when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Finished& f) {
    return out << "{" << f.network << ", " << f.type << ", " << f.status << ", " << f.message
               << "}";
}

// A front over a configuration fixture, with the host stand-ins installed.
class FrontTest : public ::testing::Test {
protected:
    ClientSNSInterface* MakeFront(const char* fixture) {
        // The configuration has to be in place before GetInstance creates the front. A null
        // fixture writes no file.
        if (fixture) folder.Write("snsconfig.xml", ReadFixture(fixture));
        return ClientSNSInterface::GetInstance();
    }
    // Serves the queue until it is empty or its head waits, popping every finished request.
    static std::vector<Finished> Drain(ClientSNSInterface* front, int steps = 100) {
        std::vector<Finished> finished;
        // A head that waits for a host that never answers would keep the queue busy for good, so
        // the number of steps is bounded too.
        for (int i = 0; i < steps && !front->isQueueIdle(); ++i) {
            // False means that the head is not finished yet, so there is nothing to pop in this
            // step.
            if (!front->UpdateRequests()) continue;
            const SNSRequest* head = front->GetCurrentRequest();
            // Copied before the pop, since head points at the request the front is about to drop.
            // The text is kept only for failures, so the result of a successful request does not
            // enter the comparison.
            finished.push_back({head->network, head->type, head->status,
                                head->status == SNS_STATUS_FAILED ? head->stringResult : ""});
            front->popFinishedRequest();
        }
        return finished;
    }

    TempDir folder;
    // Takes the folder's path, so it has to be declared after the folder.
    SNSHostRecorder host{folder.Path()};
};

// The whole text with its line break, because the tests compare complete messages.
const char* NotInitialisedMessage = "ERROR: SNS CLIENT_SNS_FACEBOOK was never initialized using "
                                    "initSNS() or initialization failed function!\n";
} // namespace

TEST_F(FrontTest, WrappersAreMadeForSupportedNetworksThatHaveOne) {
    ClientSNSInterface* front = MakeFront("snsconfig_facebook_qvlive.xml");
    EXPECT_EQ(ClientSNSInterface::GetSupportedSNS(), (std::set<int32_t>{3, 5}));
    EXPECT_FALSE(front->isInitialized(3));
    // Network 3 is supported but not initialised and network 4 is not supported. Both calls return
    // false and still queue a record with the requested type and status 4, so a caller that only
    // polls learns of the refusal in call order.
    EXPECT_FALSE(front->getUid(3));
    EXPECT_FALSE(front->getName(4));
    EXPECT_EQ(Drain(front),
              (std::vector<Finished>{{3, 2, 4, NotInitialisedMessage},
                                     {4, 7, 4,
                                      "ERROR: You didn't mark SNS CLIENT_SNS_GAME_CENTER in "
                                      "snsconfig.xml as being supported!\n"}}));
    // Facebook's init calls the host and marks the network; QVLive's configuration request
    // needs a game id, which no "oconf.bar" gives here, so nothing is sent.
    EXPECT_NE(front->initSNS(3), 0);
    EXPECT_TRUE(front->isInitialized(3));
    EXPECT_EQ(SNSHostRecorder::CallsStartingWith("init"), std::vector<std::string>{"init"});
    EXPECT_EQ(front->initSNS(5), 0);
    // Network 4 is not in this configuration, so there is nothing to initialise and the result is
    // 0.
    EXPECT_EQ(front->initSNS(4), 0);
    EXPECT_FALSE(front->isLoggedIn(5));
}

TEST_F(FrontTest, DuplicatesAreRefusedThroughFailureRecordsToo) {
    ClientSNSInterface* front = MakeFront("snsconfig_all_networks.xml");
    const char* duplicateLogin = "ERROR: Duplicate request SNS_REQUEST_TYPE_LOGIN for SNS "
                                 "CLIENT_SNS_FACEBOOK!\n";
    EXPECT_FALSE(front->login(3)); // not initialised yet: a failure record of type 13
    // With the network initialised, the next login passes that check and gets as far as the
    // duplicate check, which finds the failure record still in the queue.
    front->initSNS(3);
    EXPECT_FALSE(front->login(3)); // the record counts as a queued login
    EXPECT_EQ(Drain(front), (std::vector<Finished>{{3, 13, 4, NotInitialisedMessage},
                                                   {3, 13, 4, duplicateLogin}}));

    // Friends and user data may be queued twice; a post without dialog checks as a post.
    front->setInitialized(2);
    EXPECT_TRUE(front->getUserData(2, {"1"}));
    EXPECT_TRUE(front->getUserData(2, {"2"}));
    EXPECT_TRUE(front->getFriends(2, 0, {}));
    EXPECT_TRUE(front->getFriends(2, 1, {}));
    EXPECT_TRUE(front->postToWallWithoutDialog(2, "a", "b", "c", "d", "e"));
    EXPECT_TRUE(front->postToWallWithoutDialog(2, "a", "b", "c", "d", "e"));
    // The queue holds two posts without dialog but no post of type 12 yet, so this one is
    // accepted. Once it is queued, the next post without dialog is refused as its duplicate.
    EXPECT_TRUE(front->postToWall(2, "a", "b", "c", "d", "e"));
    EXPECT_FALSE(front->postToWallWithoutDialog(2, "a", "b", "c", "d", "e"));
    const std::vector<Finished> served = Drain(front);
    ASSERT_EQ(served.size(), 8u);
    // Two user data and two friends requests come first, so index 4 is the first post without
    // dialog.
    EXPECT_EQ(served[4].type, SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG);
    EXPECT_EQ(served[6], (Finished{2, 12, 2, ""}));
    // The record of the refused call has type 12, the type it was checked as, and not the type of
    // the method that was called. The name of network 2 is blank in the message.
    EXPECT_EQ(served[7], (Finished{2, 12, 4,
                                   "ERROR: Duplicate request SNS_REQUEST_TYPE_POST_TO_WALL for "
                                   "SNS !\n"}));
}

TEST_F(FrontTest, UserDataIsCappedAtOneHundredIds) {
    ClientSNSInterface* front = MakeFront("snsconfig_all_networks.xml");
    front->setInitialized(2);
    std::list<std::string> ids;
    // Ids 0 to 99 make exactly 100, the largest list that is accepted.
    for (int i = 0; i < 100; ++i) ids.push_back(std::to_string(i));
    EXPECT_TRUE(front->getUserData(2, ids));
    EXPECT_EQ(front->GetCurrentRequest()->status, SNS_STATUS_PENDING);
    ids.push_back("100");
    // With 101 ids the call still returns true, so its result does not reveal the refusal; only
    // the failed record in the queue does.
    EXPECT_TRUE(front->getUserData(2, ids));
    const std::vector<Finished> served = Drain(front);
    ASSERT_EQ(served.size(), 2u);
    EXPECT_EQ(served[0].status, SNS_STATUS_DONE);
    EXPECT_EQ(served[1].status, SNS_STATUS_FAILED);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the message and leaves the rest open.
    EXPECT_EQ(served[1].message.rfind("ClientSNSInterface ERROR: Because getUserData returns raw "
                                      "image data it is currently capped to 100 requests",
                                      0),
              0u);
}

TEST_F(FrontTest, TooLongStringParametersAreRefused) {
    ClientSNSInterface* front = MakeFront("snsconfig_all_networks.xml");
    front->setInitialized(2);
    // One byte over the limit: 65535 + 1 = 65536 bytes.
    const std::string tooLong(SNSBuffer::MaxStringBytes + 1, 'x');
    EXPECT_FALSE(front->postToWall(2, "a", tooLong, "c", "d", "e"));
    // The limit holds for each string of a list too, not only for single parameters.
    EXPECT_FALSE(front->getUserNames(2, {"1", tooLong}));
    // Exactly 65535 bytes is still accepted, so the limit itself is allowed.
    EXPECT_TRUE(front->getPermission(2, std::string(SNSBuffer::MaxStringBytes, 'x')));
    const std::vector<Finished> served = Drain(front);
    // The two refused calls left failure records, so all three calls come out of the queue in
    // order.
    ASSERT_EQ(served.size(), 3u);
    EXPECT_EQ(served[0], (Finished{2, 12, 4,
                                   "ERROR: Parameter of request SNS_REQUEST_TYPE_POST_TO_WALL "
                                   "for SNS  is longer than 65535 bytes!\n"}));
    EXPECT_EQ(served[1].status, SNS_STATUS_FAILED);
    EXPECT_EQ(served[2].status, SNS_STATUS_DONE);
}

TEST_F(FrontTest, TheQueueServesOneRequestAtATime) {
    ClientSNSInterface* front = MakeFront("snsconfig_all_networks.xml");
    front->setInitialized(2);
    EXPECT_TRUE(front->isQueueIdle());
    // With an empty queue the accessors give neutral values and do not fail: 0 for type and
    // network, -1 for the number and an empty string.
    EXPECT_EQ(front->getCurrentRequestType(), 0);
    EXPECT_EQ(front->getCurrentRequestNetwork(), 0);
    EXPECT_EQ(front->getCurrentRequestInt(), -1);
    EXPECT_EQ(front->getCurrentRequestString(), "");
    EXPECT_FALSE(front->UpdateRequests());
    // Without a head the copy is a placeholder with a failed status and an error text, so a caller
    // that looks only at the status sees a failure and not a success.
    const SNSRequest placeholder = front->getCurrentRequestCopy();
    EXPECT_EQ(placeholder.network, 1);
    EXPECT_EQ(placeholder.type, SNS_REQUEST_TYPE_ERROR);
    EXPECT_EQ(placeholder.status, SNS_STATUS_FAILED);
    EXPECT_EQ(placeholder.stringResult, "ClientSNSInterface ERROR: No requests to get!\n");

    // Answered during its dispatch: reported by the next step, and again until popped.
    EXPECT_TRUE(front->getUid(2));
    EXPECT_TRUE(front->getName(2));
    EXPECT_EQ(front->GetCurrentRequest()->params.GetLength(), 0u);
    // This step dispatches the request and returns false although the answer is already there; the
    // status is done, but only the next step reports it.
    EXPECT_FALSE(front->UpdateRequests());
    EXPECT_EQ(front->GetCurrentRequest()->status, SNS_STATUS_DONE);
    EXPECT_TRUE(front->UpdateRequests());
    EXPECT_TRUE(front->UpdateRequests());
    EXPECT_EQ(front->getUidResult(), "TesterMan");
    EXPECT_TRUE(front->IsCurrentRequest(2, SNS_REQUEST_TYPE_UID));
    // Popping works only on a finished head. It succeeds here and brings up the name request,
    // which no step has dispatched yet.
    EXPECT_TRUE(front->popFinishedRequest());
    EXPECT_FALSE(front->popFinishedRequest()); // the name request is still pending
    EXPECT_EQ(front->getCurrentRequestType(), SNS_REQUEST_TYPE_NAME);
}

TEST_F(FrontTest, CancellingKeepsOnlyTheRequestInProgress) {
    ClientSNSInterface* front = MakeFront("snsconfig_facebook_qvlive.xml");
    front->initSNS(3);
    front->login(3);
    front->UpdateRequests(); // the login waits on the host
    front->getUid(3);
    front->login(3); // a duplicate: failed at once
    // Drops earlier log lines so that the comparison below sees only what the cancelling writes.
    AndroidLogClearCapture();
    // The queue holds three entries: the login in progress, the pending uid request and the failed
    // duplicate. The last two are deleted and the login stays, since its answer can still arrive.
    front->cancelAllRequests();
    EXPECT_EQ(AndroidLogTexts("stdout"),
              "ClientSNSInterface::cancelAllRequests: Looking for valid requests, "
              "m_snsRequestQueue size = 3!\n"
              "ClientSNSInterface::cancelAllRequests: Number of requests deleted = 2!\n");
    EXPECT_EQ(front->GetRequestCount(), 1u);
    EXPECT_EQ(front->GetCurrentRequest()->status, SNS_STATUS_IN_PROGRESS);
}

TEST_F(FrontTest, ASupportedNetworkWithoutAWrapperIsSkipped) {
    ClientSNSInterface* front = MakeFront("snsconfig_all_networks.xml");
    // Network 6 is supported by the configuration but has no wrapper, so nothing starts and the
    // result is 0. The resume that follows has to pass over the gap too.
    EXPECT_EQ(front->initSNS(6), 0);
    front->OnResume();
    // Set by hand so that the login gets past validation. It is queued and returns true, and the
    // lack of a wrapper shows only when the request is served.
    front->setInitialized(6);
    EXPECT_FALSE(front->isLoggedIn(6));
    EXPECT_TRUE(front->login(6));
    EXPECT_EQ(Drain(front), (std::vector<Finished>{{6, 13, 4,
                                                    "ERROR: CLIENT_SNS_TWITTER does not support "
                                                    "request or it hasn't been implemented yet: "
                                                    "SNS_REQUEST_TYPE_LOGIN!\n"}}));
}

TEST_F(FrontTest, ARequestNeverAnsweredFailsAfterItsTimeOfSteps) {
    ClientSNSInterface* front = MakeFront("snsconfig_facebook_qvlive.xml");
    front->initSNS(3);
    front->login(3);
    front->getUid(3);
    front->UpdateRequests(); // dispatched: the host never answers
    uint64_t stepped = 0;
    while (!front->UpdateRequests(ClientSNSInterface::NominalStepMs)) {
        // Counts only the steps that returned false. The step that reports the failure is missing
        // from the sum, which is why one more is added in the check after the loop.
        stepped += ClientSNSInterface::NominalStepMs;
        // Ends the test if the time-out never comes; without it the loop would not stop.
        ASSERT_LT(stepped, DefaultSNSRequestTimeoutMs);
    }
    // The calls in the loop add up to the whole time-out, so the dispatching step before it did
    // not count towards the wait.
    EXPECT_EQ(stepped + ClientSNSInterface::NominalStepMs, DefaultSNSRequestTimeoutMs);
    EXPECT_EQ(front->getErrorMessage(),
              "ERROR: SNS CLIENT_SNS_FACEBOOK request SNS_REQUEST_TYPE_LOGIN got no answer in "
              "120 s!\n");
    front->popFinishedRequest();

    // The next head starts its own count: a short setting fails it after two steps.
    SetSNSRequestTimeoutMs(2 * ClientSNSInterface::NominalStepMs);
    SNSHostRecorder::SetLoggedIn(1);
    // Dispatches the uid request without counting. The next step brings the wait to one nominal
    // step, below the limit of two, and the one after reaches the limit and fails the request.
    front->UpdateRequests();
    EXPECT_FALSE(front->UpdateRequests());
    EXPECT_TRUE(front->UpdateRequests());
    // Zero selects the default time and does not switch the time-out off. It also keeps the short
    // setting from reaching later tests.
    SetSNSRequestTimeoutMs(0);
    EXPECT_EQ(GetSNSRequestTimeoutMs(), DefaultSNSRequestTimeoutMs);
}

TEST_F(FrontTest, HostCompletionsFinishOnlyTheFacebookRequestsThatWait) {
    ClientSNSInterface* front = MakeFront("snsconfig_all_networks.xml");
    front->initSNS(3);
    front->setInitialized(2);
    SNSHostRecorder::SetLoggedIn(1);
    // Hands in a completion the way the host does, for Facebook in each case. The front applies it
    // in a later UpdateRequests and not during the post.
    auto post = [](SNSHostCompletion::Kind kind, std::string data = {}) {
        ClientSNSInterface::PostCompletion({CLIENT_SNS_FACEBOOK, kind, std::move(data)});
    };

    // A completion for a request still pending is not its answer.
    front->getName(3);
    post(SNSHostCompletion::DataLoad, R"({"name":"Early"})");
    front->UpdateRequests();
    // The early completion was dropped and did not finish the request, so the request still went
    // out to the host, exactly once.
    EXPECT_EQ(SNSHostRecorder::CallsStartingWith("getMyInfo").size(), 1u);
    post(SNSHostCompletion::DialogDidComplete); // not a dialog request: stays
    front->UpdateRequests();
    EXPECT_EQ(front->GetCurrentRequest()->status, SNS_STATUS_IN_PROGRESS);
    // Longer than the 65535 bytes allowed for a request parameter, to show that answers are not
    // cut at that size. The name is "Ann " with its space, 4 characters, plus 70000 more, which
    // makes 70004.
    const std::string whole = R"({"id":"1","name":"Ann )" + std::string(70000, 'n') + R"("})";
    post(SNSHostCompletion::DataLoad, whole);
    EXPECT_TRUE(front->UpdateRequests());
    EXPECT_EQ(front->getNameResult().size(), 70004u);
    front->popFinishedRequest();

    front->getUid(3);
    front->UpdateRequests();
    // Not JSON: the text comes back unchanged as the uid.
    post(SNSHostCompletion::DataLoad, std::string(300, 'd'));
    EXPECT_TRUE(front->UpdateRequests());
    EXPECT_EQ(front->getUidResult(), std::string(300, 'd'));
    front->popFinishedRequest();

    // Cancels fail Facebook's waiting requests only.
    front->like(2);
    post(SNSHostCompletion::DialogDidNotComplete);
    // The request may finish in the first or the second step; the second call runs only if the
    // first returned false. It ends as done, untouched by the posted cancel, because it belongs to
    // network 2.
    EXPECT_TRUE(front->UpdateRequests() || front->UpdateRequests());
    EXPECT_EQ(front->GetCurrentRequest()->status, SNS_STATUS_DONE);
    front->popFinishedRequest();
    front->postToWall(3, "a", "b", "c", "d", "e");
    front->UpdateRequests();
    // For a waiting post this failure is reported with the text for a cancelled dialog.
    post(SNSHostCompletion::FailWithError);
    EXPECT_TRUE(front->UpdateRequests());
    EXPECT_EQ(front->getErrorMessage(),
              "Facebook Android SNS ERROR: User canceled the post dialog.\n");
    front->popFinishedRequest();
    // The five strings reach the host once and in the order of the call.
    EXPECT_EQ(SNSHostRecorder::CallsStartingWith("postToWall"),
              std::vector<std::string>{"postToWall:a|b|c|d|e"});

    // Without a front a completion is dropped.
    ClientSNSInterface::DestroyInstance();
    post(SNSHostCompletion::DialogDidComplete);
    // Posting did not create a new front in place of the destroyed one.
    EXPECT_EQ(ClientSNSInterface::PeekInstance(), nullptr);
}

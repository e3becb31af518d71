// The Facebook wrapper through the front, with the host library recorded.
#include "social/networks/FacebookSNSWrapper.h"
#include "social/front/ClientSNSInterface.h"
#include "social/front/SNSSettings.h"
#include "tests/support/SNSHostRecorder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {
class FacebookTest : public ::testing::Test {
protected:
    void SetUp() override {
        front = ClientSNSInterface::GetInstance(); // no file: Facebook alone
        front->initSNS(CLIENT_SNS_FACEBOOK);
    }
    TempDir folder;
    SNSHostRecorder host{folder.Path()};
    ClientSNSInterface* front = nullptr;
};
} // namespace

TEST_F(FacebookTest, RequestsBecomeHostCallsOrImmediateAnswers) {
    EXPECT_FALSE(front->isLoggedIn(3));
    front->getUid(3);
    front->UpdateRequests();
    EXPECT_TRUE(front->UpdateRequests());
    EXPECT_EQ(front->getErrorMessage(), "ERROR: User is not logged into CLIENT_SNS_FACEBOOK SNS "
                                        "so they can't make request : SNS_REQUEST_TYPE_UID!\n");
    front->popFinishedRequest();

    // A logout is done in the step that dispatched it; other types are refused at once.
    front->logout(3);
    front->UpdateRequests();
    EXPECT_EQ(front->GetCurrentRequest()->status, SNS_STATUS_DONE);
    front->popFinishedRequest();
    front->postToWallWithoutDialog(3, "a", "b", "c", "d", "e");
    front->UpdateRequests();
    EXPECT_EQ(front->getErrorMessage().size(), 133u);
    front->popFinishedRequest();

    // Login, name and post wait on the host: the post is sent without a log-in check.
    front->postToWall(3, "1", "2", "3", "4", "5");
    front->UpdateRequests();
    EXPECT_FALSE(front->UpdateRequests());
    EXPECT_EQ(SNSHostRecorder::Calls(),
              (std::vector<std::string>{std::string("setAppId:") + DefaultFacebookAppId, "init",
                                        "logout", "postToWall:1|2|3|4|5"}));

    for (int answer : {0, 2, -1}) {
        SNSHostRecorder::SetLoggedIn(answer);
        EXPECT_FALSE(front->isLoggedIn(3));
    }
    SNSHostRecorder::SetLoggedIn(1);
    EXPECT_TRUE(front->isLoggedIn(3));
}

TEST(FacebookSNSWrapper, NameOfTheLoadedText) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"id":"1","name":"Ann","x":"y"})", "Ann"},
        {R"({"id":"1"})", ""},
        {R"({"name":"Open)", "Open"},
        {R"({"name":"","name":"B"})", ""},
        {R"("name": "spaced")", ""},
    };
    for (const auto& [text, name] : cases) EXPECT_EQ(FacebookSNSWrapper::NameOf(text), name);
}

// Network 5 through the front against the Python stand-in of the platform: configuration, login,
// leaderboards, users, friends, trophies and the errors the platform reports.
#include "social/networks/QVLiveSNSWrapper.h"

#include "online/ZoltPlayerSereverConfig.h"
#include "online/platform/ZoltPlayerLogin.h"
#include "online/platform/ZoltPlayerMessage.h"
#include "online/platform/ZoltPlayerUser.h"
#include "online/platform/ZoltPlayerUserFriend.h"
#include "platform/AndroidLog.h"
#include "social/front/ClientSNSInterface.h"
#include "social/front/SNSSettings.h"
#include "social/networks/CQVLive.h"
#include "tests/online/OnlineServicesProcess.h"
#include "tests/online/net/NetTestSeams.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/SNSHostRecorder.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestClock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {
const char* ConfigFile = "PGI: 1\nGameVer: 1.0.3\n";
const char* Pgi = "1851";
const std::string Secret = "pw-secret";
const std::string Uid = "uid-7731";
const std::string UserName = "ridley";
const std::string LoginReply = "f|15|r|s|u|" + Uid + "|t|7|tke|30|un|" + UserName + "|n|42|";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string ReadFixture(const std::string& name) {
    std::ifstream in(SNSFixture(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Runs in the folder for its lifetime: the platform's files are opened by bare name.
class InFolder {
public:
    explicit InFolder(const std::string& path) {
        char here[4096];
        if (getcwd(here, sizeof here)) previous = here;
        if (chdir(path.c_str()) != 0) previous.clear();
    }
    ~InFolder() {
        if (!previous.empty()) static_cast<void>(chdir(previous.c_str()));
    }

private:
    std::string previous;
};

class QVLiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(service.Port(), 0) << "python3 and the stand-in are needed";
        ZoltPlayerSereverConfig::Reset();
        ZoltPlayerSereverConfig::SetConfigurationHost(service.Host().c_str());
        folder.Write("snsconfig.xml", ReadFixture("snsconfig_facebook_qvlive.xml"));
        folder.Write("oconf.bar", ConfigFile);
        service.Control("POST", "/control/replies", "15 " + LoginReply + "\n");
        front = ClientSNSInterface::GetInstance();
        AndroidLogClearCapture();
    }
    void TearDown() override {
        ZoltPlayerSereverConfig::Reset();
        ZoltPlayerSereverConfig::SetConfigurationHost(nullptr);
        SetSNSRequestTimeoutMs(0);
    }

    CQVLive* Library() { return CQVLive::GetInstance(); }
    // The requests received, without the login's own keep-alives.
    std::vector<std::string> Requests() {
        std::vector<std::string> requests;
        for (const std::string& line : Lines(service.Control("GET", "/control/requests"))) {
            if (line.rfind("f|16|", 0) != 0) requests.push_back(line);
        }
        return requests;
    }
    void ClearRequests() { service.Control("POST", "/control/clear"); }

    void Configure() {
        ASSERT_NE(front->initSNS(CLIENT_SNS_QVLIVE), 0);
        ASSERT_TRUE(StepUntil([&] { front->UpdateRequests(); },
                              [&] { return front->isInitialized(CLIENT_SNS_QVLIVE); }));
        ClearRequests();
    }
    // Serves the head until it is finished; a copy of it, popped.
    SNSRequest Finish() {
        bool finished = StepUntil([&] {}, [&] { return front->UpdateRequests(); });
        EXPECT_TRUE(finished);
        SNSRequest head = front->GetCurrentRequest() ? *front->GetCurrentRequest() : SNSRequest();
        front->popFinishedRequest();
        return head;
    }
    void LogIn() {
        Library()->SetLoginInfo(UserName.c_str(), Secret.c_str(), "dev", "d", true, "EN");
        front->login(CLIENT_SNS_QVLIVE);
        ASSERT_EQ(Finish().status, SNS_STATUS_DONE);
        ClearRequests();
    }

    TempDir folder;
    InFolder inFolder{folder.Path()};
    SNSHostRecorder host{folder.Path()};
    LoopbackNames names;
    OnlineServicesProcess service{{}};
    ClientSNSInterface* front = nullptr;
};

TEST_F(QVLiveTest, ConfigurationMarksTheNetworkOnceAndGatesRequests) {
    EXPECT_FALSE(Library()->IsConfigured());
    // A login the front lets through before the configuration is refused without a request.
    front->setInitialized(CLIENT_SNS_QVLIVE);
    front->login(CLIENT_SNS_QVLIVE);
    SNSRequest refused = Finish();
    EXPECT_EQ(refused.status, SNS_STATUS_FAILED);
    EXPECT_EQ(refused.stringResult, QVLiveSNSWrapper::NotConfiguredMessage);
    EXPECT_TRUE(Requests().empty());

    ASSERT_NE(front->initSNS(CLIENT_SNS_QVLIVE), 0);
    ASSERT_TRUE(
        StepUntil([&] { front->UpdateRequests(); }, [&] { return Library()->IsConfigured(); }));
    EXPECT_TRUE(front->isInitialized(CLIENT_SNS_QVLIVE));
    EXPECT_EQ(Requests(), std::vector<std::string>{std::string("f|1|i|") + Pgi + "|v|1.0.3|"});

    ClearRequests();
    EXPECT_NE(front->initSNS(CLIENT_SNS_QVLIVE), 0);
    for (int step = 0; step < 20; ++step) front->UpdateRequests();
    EXPECT_TRUE(Requests().empty());
}

TEST_F(QVLiveTest, AFailedConfigurationQueuesItsFailureBehindTheQueue) {
    // A reply without the service URL: the configuration reports error 40.
    service.Control("POST", "/control/replies", "1 f|1|r|s|type|2|\n");
    front->initSNS(CLIENT_SNS_FACEBOOK);
    front->getUid(CLIENT_SNS_FACEBOOK);
    ASSERT_NE(front->initSNS(CLIENT_SNS_QVLIVE), 0);
    ASSERT_TRUE(
        StepUntil([&] { Library()->Update(); }, [&] { return front->GetRequestCount() == 2; }));
    EXPECT_EQ(Finish().Is(CLIENT_SNS_FACEBOOK, SNS_REQUEST_TYPE_UID), true);
    SNSRequest failed = Finish();
    EXPECT_TRUE(failed.Is(CLIENT_SNS_QVLIVE, SNS_REQUEST_TYPE_INIT));
    EXPECT_EQ(failed.status, SNS_STATUS_FAILED);
    EXPECT_EQ(failed.stringResult,
              "QVLiveQVSocialLib:ERROR: ServerConfig failed! Because: No error "
              "string avaliable, lookup by error code: 40");
    EXPECT_FALSE(Library()->IsConfigured());
    EXPECT_FALSE(front->isInitialized(CLIENT_SNS_QVLIVE));
}

TEST_F(QVLiveTest, LoginHandsTheUidToTheComponentsAndLogsNoSecret) {
    Configure();
    EXPECT_FALSE(front->isLoggedIn(CLIENT_SNS_QVLIVE));
    LogIn();
    EXPECT_TRUE(front->isLoggedIn(CLIENT_SNS_QVLIVE));
    EXPECT_STREQ(Library()->GetUid(), Uid.c_str());
    EXPECT_STREQ(Library()->GetFriendsComponent()->GetUID(), Uid.c_str());
    EXPECT_STREQ(Library()->GetUserComponent()->GetUID(), Uid.c_str());
    EXPECT_STREQ(Library()->GetMessageComponent()->GetUID(), Uid.c_str());
    EXPECT_EQ(Library()->GetMessageComponent()->GetPGI(), Library()->GetPgi());
    EXPECT_EQ(Library()->GetPgi(), Library()->GetLoginComponent()->GetPGI());

    front->getName(CLIENT_SNS_QVLIVE);
    SNSRequest name = Finish();
    EXPECT_EQ(name.status, SNS_STATUS_DONE);
    EXPECT_EQ(name.stringResult, "42");

    front->logout(CLIENT_SNS_QVLIVE);
    EXPECT_EQ(Finish().status, SNS_STATUS_DONE);
    EXPECT_EQ(Requests(),
              std::vector<std::string>{std::string("f|17|i|") + Pgi + "|u|" + Uid + "|"});
    front->logout(CLIENT_SNS_QVLIVE);
    SNSRequest again = Finish();
    EXPECT_EQ(again.status, SNS_STATUS_FAILED);
    EXPECT_EQ(again.stringResult, "QVLiveQVSocialLib:ERROR: User is not currently logged in.");
    front->getUid(CLIENT_SNS_QVLIVE);
    EXPECT_EQ(Finish().stringResult, QVLiveSNSWrapper::NoUserMessage);

    for (const AndroidLogLine& line : AndroidLogCapture()) {
        for (const std::string& secret : {Secret, Uid, UserName})
            EXPECT_FALSE(Contains(line.text, secret)) << line.tag << ": " << line.text;
    }
}

TEST_F(QVLiveTest, TheLoginSendsTheCredentialsItWasGiven) {
    Configure();
    LogIn();
    ClearRequests();
    // A second login sends the arrays as they are: 15 characters of a longer password.
    Library()->SetLoginInfo(UserName.c_str(), "0123456789abcdefXYZ", "", "", false, "");
    front->login(CLIENT_SNS_QVLIVE);
    EXPECT_EQ(Finish().status, SNS_STATUS_DONE);
    std::vector<std::string> sent = Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(Contains(sent[0], "|u|" + UserName + "|p|0123456789abcde|")) << sent[0];

    // Without credentials the login component refuses: the request fails with its text.
    Library()->SetLoginInfo("", "", "", "", false, "");
    front->login(CLIENT_SNS_QVLIVE);
    SNSRequest refused = Finish();
    EXPECT_EQ(refused.stringResult, "QVLiveQVSocialLib:ERROR: No username.");
}

TEST_F(QVLiveTest, AUidTooLongForItsBufferFailsTheLogin) {
    service.Control("POST", "/control/replies",
                    "15 f|15|r|s|u|" + std::string(CQVLive::UidCapacity, '7') + "|t|7|\n");
    Configure();
    Library()->SetLoginInfo(UserName.c_str(), Secret.c_str(), "", "", false, "");
    front->login(CLIENT_SNS_QVLIVE);
    SNSRequest login = Finish();
    EXPECT_EQ(login.status, SNS_STATUS_FAILED);
    EXPECT_EQ(login.stringResult,
              "QVLiveQVSocialLib:ERROR: No error string avaliable, lookup by error code: 40");
    EXPECT_STREQ(Library()->GetUid(), "");
    EXPECT_FALSE(front->isLoggedIn(CLIENT_SNS_QVLIVE));
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "user id is too long"));
}

TEST_F(QVLiveTest, LeaderboardRowsScoresAndThePlayersPlace) {
    Configure();
    // Before a leaderboard was loaded the player's rank and score fail.
    front->getPlayerRank(CLIENT_SNS_QVLIVE);
    EXPECT_EQ(Finish().stringResult, "QVLiveQVSocialLib:ERROR: getCurrentPlayerLeaderboardRank "
                                     "need to load a leaderboard first.");
    front->getPlayerScore(CLIENT_SNS_QVLIVE);
    EXPECT_EQ(Finish().stringResult, "QVLiveQVSocialLib:ERROR: getCurrentPlayerLeaderboardScore "
                                     "need to load a leaderboard first.");
    LogIn();

    front->getLeaderboard(CLIENT_SNS_QVLIVE, "12", -5, 10, 1, 0, true);
    SNSRequest board = Finish();
    ASSERT_EQ(board.status, SNS_STATUS_DONE);
    EXPECT_EQ(Requests(), std::vector<std::string>{std::string("f|111|i|") + Pgi + "|u|" + Uid +
                                                   "|p|10|t|1|x|0|c|1|l|12|"});
    ASSERT_EQ(board.leaderboardResult.size(), 2u);
    const SNSLeaderboardRow& first = board.leaderboardResult.front();
    const SNSLeaderboardRow& second = board.leaderboardResult.back();
    EXPECT_EQ(first.position, 1);
    EXPECT_EQ(first.name, "ann");
    EXPECT_EQ(first.displayName, "ann");
    EXPECT_EQ(first.score, 300);
    EXPECT_EQ(first.country, "US");
    EXPECT_EQ(second.position, 2);
    EXPECT_EQ(second.country, "DE");

    front->getPlayerRank(CLIENT_SNS_QVLIVE);
    SNSRequest rank = Finish();
    EXPECT_EQ(rank.status, SNS_STATUS_DONE);
    EXPECT_EQ(rank.intResult, 5);
    front->getPlayerScore(CLIENT_SNS_QVLIVE);
    EXPECT_EQ(Finish().intResult, 100);

    // A posted score's answer carries the player's new place.
    ClearRequests();
    front->postScore(CLIENT_SNS_QVLIVE, "12abc", 500);
    EXPECT_EQ(Finish().status, SNS_STATUS_DONE);
    EXPECT_EQ(Requests(), std::vector<std::string>{std::string("f|110|i|") + Pgi + "|u|" + Uid +
                                                   "|l|12|t|1|s|500|"});
    front->getPlayerRank(CLIENT_SNS_QVLIVE);
    EXPECT_EQ(Finish().intResult, 4);

    // A board without entries is still an answer.
    service.Control("POST", "/control/replies", "111 f|111|r|s|q|\n");
    front->getLeaderboard(CLIENT_SNS_QVLIVE, "12", 0, 10, 1, 0, false);
    SNSRequest empty = Finish();
    EXPECT_EQ(empty.status, SNS_STATUS_DONE);
    EXPECT_TRUE(empty.leaderboardResult.empty());

    // Each answers only its own request: with a friends request waiting, neither does anything.
    front->getFriends(CLIENT_SNS_QVLIVE, 2, {});
    front->UpdateRequests();
    Library()->GetPlayerRank();
    Library()->GetPlayerScore();
    EXPECT_EQ(front->GetCurrentRequest()->status, SNS_STATUS_IN_PROGRESS);
    EXPECT_EQ(front->GetCurrentRequest()->intResult, 0);
    EXPECT_EQ(Finish().status, SNS_STATUS_DONE);
}

TEST_F(QVLiveTest, LeaderboardIdsConvertOnlyWhenTheyAreNumbers) {
    const std::pair<const char*, int> accepted[] = {{"0", 0}, {"12abc", 12}, {" -3", -3}, {"7", 7}};
    for (const auto& [text, value] : accepted) {
        int32_t id = -1;
        EXPECT_TRUE(QVLiveSNSWrapper::ConvertLeaderboardId(text, id)) << text;
        EXPECT_EQ(id, value) << text;
    }
    for (const char* text : {"00", "", "abc", "+0", "99999999999"}) {
        int32_t id = 0;
        EXPECT_FALSE(QVLiveSNSWrapper::ConvertLeaderboardId(text, id)) << text;
    }
    // The id is read before the configured check, so a bad one is reported first.
    front->setInitialized(CLIENT_SNS_QVLIVE);
    front->postScore(CLIENT_SNS_QVLIVE, "abc", 1);
    SNSRequest bad = Finish();
    EXPECT_EQ(bad.status, SNS_STATUS_FAILED);
    EXPECT_TRUE(Contains(bad.stringResult, "SNS parameter conversion from string to Int failed"))
        << bad.stringResult;
    EXPECT_NE(bad.stringResult, QVLiveSNSWrapper::NotConfiguredMessage);
}

TEST_F(QVLiveTest, RequestsTheServiceDoesNotOfferFailAtOnce) {
    front->setInitialized(CLIENT_SNS_QVLIVE);
    front->getPermission(CLIENT_SNS_QVLIVE, "publish");
    front->getAppId(CLIENT_SNS_QVLIVE);
    front->like(CLIENT_SNS_QVLIVE);
    front->postToWallWithoutDialog(CLIENT_SNS_QVLIVE, "1", "2", "3", "4", "5");
    front->sendMessage(CLIENT_SNS_QVLIVE, "subject", {"7"}, "body", false);
    for (int request = 0; request < 5; ++request) {
        SNSRequest refused = Finish();
        EXPECT_EQ(refused.status, SNS_STATUS_FAILED) << refused.type;
        EXPECT_TRUE(Contains(refused.stringResult, "CLIENT_SNS_QVLIVE does not support request"))
            << refused.stringResult;
    }
    EXPECT_TRUE(front->isQueueIdle());
    EXPECT_TRUE(Requests().empty());
}

TEST_F(QVLiveTest, AvatarsAndUserDataDecodeThePicture) {
    const std::vector<uint8_t> picture = {0x89, 'P', 'N', 'G', 0, 1, 0xfe, 0xff};
    auto bytes = [](const SNSGrowableBuffer& buffer) {
        return std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + buffer.GetLength());
    };
    Configure();
    // User names need no login; a repeated uid gives one entry.
    front->getUserNames(CLIENT_SNS_QVLIVE, {"12", "7", "12"});
    SNSRequest names = Finish();
    EXPECT_EQ(names.status, SNS_STATUS_DONE);
    EXPECT_EQ(names.namesResult, (std::map<std::string, std::string>{{"12", "12"}, {"7", "7"}}));
    front->getUserData(CLIENT_SNS_QVLIVE, {"42"});
    EXPECT_EQ(Finish().stringResult, QVLiveSNSWrapper::NoUserMessage);
    LogIn();

    front->getAvatar(CLIENT_SNS_QVLIVE);
    SNSRequest avatar = Finish();
    ASSERT_EQ(avatar.status, SNS_STATUS_DONE);
    EXPECT_EQ(bytes(avatar.bytesResult), picture);
    std::vector<std::string> sent = Requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(Contains(sent[0], "f|70|")) << sent[0];
    EXPECT_TRUE(Contains(sent[1], "f|101|")) << sent[1];
    EXPECT_TRUE(Contains(sent[1], "|d|key9|")) << sent[1];

    front->getUserData(CLIENT_SNS_QVLIVE, {"42"});
    SNSRequest data = Finish();
    ASSERT_EQ(data.status, SNS_STATUS_DONE);
    ASSERT_EQ(data.userDataResult.count("42"), 1u);
    const SNSUserData& entry = data.userDataResult.at("42");
    EXPECT_EQ(entry.fields, (std::map<std::string, std::string>{{"id", "42"}, {"name", "42"}}));
    EXPECT_EQ(bytes(entry.picture), picture);
    for (const std::list<std::string>& uids :
         {std::list<std::string>{}, std::list<std::string>{"1", "2"}}) {
        front->getUserData(CLIENT_SNS_QVLIVE, uids);
        EXPECT_EQ(Finish().stringResult, QVLiveSNSWrapper::OneUserOnlyMessage);
    }

    // Text outside the alphabet gives no picture, with a log line; the request is still done.
    service.Control("POST", "/control/replies", "101 f|101|r|s|#iVBO*wAB|\n");
    front->getAvatar(CLIENT_SNS_QVLIVE);
    SNSRequest damaged = Finish();
    EXPECT_EQ(damaged.status, SNS_STATUS_DONE);
    EXPECT_EQ(damaged.bytesResult.GetLength(), 0u);
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "the avatar is not Base64 text"));
}

TEST_F(QVLiveTest, FriendsFollowTheirFilterAndTrophiesAndWallPostsFinish) {
    Configure();
    LogIn();
    using List = std::list<std::string>;
    const std::pair<int32_t, List> cases[] = {
        {0, {"bob"}}, {1, {"ann", "cat"}}, {2, {"ann", "bob", "cat"}}};
    for (const auto& [filter, expected] : cases) {
        front->getFriends(CLIENT_SNS_QVLIVE, filter, {"bob", "zed"});
        SNSRequest friends = Finish();
        EXPECT_EQ(friends.status, SNS_STATUS_DONE) << filter;
        EXPECT_EQ(friends.stringListResult, expected) << filter;
    }
    front->getFriends(CLIENT_SNS_QVLIVE, 0, {});
    EXPECT_EQ(Finish().stringListResult, List{});
    front->getPlatformFriends(CLIENT_SNS_QVLIVE);
    EXPECT_EQ(Finish().stringListResult, (List{"ann", "bob", "cat"}));
    EXPECT_EQ(Requests().front(), std::string("f|61|i|") + Pgi + "|u|" + Uid + "|a|0|c|100|");

    ClearRequests();
    front->sendIntCommand(CLIENT_SNS_QVLIVE, 4);
    EXPECT_EQ(Finish().status, SNS_STATUS_DONE);
    front->postToWall(CLIENT_SNS_QVLIVE, "1", "2", "3", "4", "5");
    EXPECT_EQ(Finish().status, SNS_STATUS_DONE);
    EXPECT_EQ(Requests(),
              (std::vector<std::string>{std::string("f|85|i|") + Pgi + "|u|" + Uid + "|t|4|",
                                        std::string("f|128|i|") + Pgi + "|u|" + Uid + "|m|5|"}));
}

TEST_F(QVLiveTest, PlatformErrorsFailOnlyTheWaitingNetworkFiveRequest) {
    Configure();
    service.Control("POST", "/control/errors", "15 credentials\n");
    Library()->SetLoginInfo(UserName.c_str(), Secret.c_str(), "", "", false, "");
    front->login(CLIENT_SNS_QVLIVE);
    EXPECT_EQ(Finish().stringResult, "QVLiveQVSocialLib:ERROR: Invalid username or password.");
    service.Control("POST", "/control/errors", "15 same-account\n");
    front->login(CLIENT_SNS_QVLIVE);
    EXPECT_EQ(Finish().stringResult, "QVLiveQVSocialLib:ERROR: Same account login.");

    // The keep-alive's time-out leaves the waiting login alone; the login's own fails it.
    service.Control("POST", "/control/replies", "15 " + LoginReply + "\n");
    front->login(CLIENT_SNS_QVLIVE);
    front->UpdateRequests();
    Library()->OnRequestTimeout(ZoltPlayerLogin::KeepAliveFunction);
    Library()->OnRequestFailure(ZoltPlayerUser::AppleUserInfoFunction, 27);
    EXPECT_EQ(front->GetCurrentRequest()->status, SNS_STATUS_IN_PROGRESS);
    Library()->OnRequestTimeout(ZoltPlayerLogin::LoginFunction);
    EXPECT_EQ(Library()->GetErrorID(), CQVLive::ErrorTimeout);
    EXPECT_EQ(Finish().stringResult, "QVLiveQVSocialLib:ERROR: Timeout.");

    // A Facebook request waiting on its host is not the platform's to fail.
    front->initSNS(CLIENT_SNS_FACEBOOK);
    front->login(CLIENT_SNS_FACEBOOK);
    front->UpdateRequests();
    Library()->OnNetworkError();
    Library()->OnRequestFailure(ZoltPlayerLogin::LoginFunction, 49);
    EXPECT_EQ(front->GetCurrentRequest()->status, SNS_STATUS_IN_PROGRESS);
    EXPECT_EQ(Library()->GetErrorID(), 49);
}

TEST_F(QVLiveTest, ARequestNothingAnswersFailsThroughTheFrontsTimeOut) {
    // An award answer of another function completes nothing.
    service.Control("POST", "/control/replies", "85 f|999|r|s|\n");
    Configure();
    LogIn();
    SetSNSRequestTimeoutMs(400);
    front->sendIntCommand(CLIENT_SNS_QVLIVE, 4);
    SNSRequest award = Finish();
    EXPECT_EQ(award.status, SNS_STATUS_FAILED);
    EXPECT_TRUE(Contains(award.stringResult, "ERROR: SNS CLIENT_SNS_QVLIVE request"))
        << award.stringResult;
    EXPECT_TRUE(Contains(award.stringResult, "got no answer")) << award.stringResult;
}

TEST(QVLiveStall, AStallingPlatformFailsTheWaitingLoginThroughItsTimeOut) {
    TempDir folder;
    InFolder inFolder(folder.Path());
    SNSHostRecorder host(folder.Path());
    LoopbackNames names;
    TestClock clock;
    LoopbackHttpServer server;
    ZoltPlayerSereverConfig::Reset();
    ZoltPlayerSereverConfig::SetConfigurationHost(server.HostSetting().c_str());
    folder.Write("snsconfig.xml", ReadFixture("snsconfig_facebook_qvlive.xml"));
    folder.Write("oconf.bar", ConfigFile);
    server.Queue(LoopbackHttpServer::Reply(
        LoopbackHttpServer::Response(200, "OK",
                                     "f|1|r|s|ZoltnetURL|http://" + server.HostSetting() +
                                         "/zn/api.php|type|2|ZNPHPVerNo|3|configured|1|")));
    server.Queue([](LoopbackConnection& connection, LoopbackHttpServer& self) {
        self.Capture(connection);
        connection.Stall();
    });
    ClientSNSInterface* front = ClientSNSInterface::GetInstance();
    ASSERT_NE(front->initSNS(CLIENT_SNS_QVLIVE), 0);
    ASSERT_TRUE(StepUntil([&] { front->UpdateRequests(); },
                          [&] { return front->isInitialized(CLIENT_SNS_QVLIVE); }));
    CQVLive::GetInstance()->SetLoginInfo(UserName.c_str(), Secret.c_str(), "", "", false, "");
    front->login(CLIENT_SNS_QVLIVE);
    ASSERT_TRUE(
        StepUntil([&] { front->UpdateRequests(); }, [&] { return server.Requests().size() == 2; }));
    front->UpdateRequests();
    EXPECT_EQ(front->GetCurrentRequest()->status, SNS_STATUS_IN_PROGRESS);
    clock.AdvanceMs(ZoltPlayerWebComponent::RequestTimeoutMs + 1);
    ASSERT_TRUE(StepUntil([&] {}, [&] { return front->UpdateRequests(); }));
    EXPECT_EQ(front->GetCurrentRequest()->stringResult, "QVLiveQVSocialLib:ERROR: Timeout.");
    server.Stop();
    ZoltPlayerSereverConfig::Reset();
    ZoltPlayerSereverConfig::SetConfigurationHost(nullptr);
}

TEST(QVLiveState, UpdatesAndAnswersKeepTheLastCallsRecord) {
    CQVLive::DestroyInstance();
    CQVLive* library = CQVLive::GetInstance();
    library->SetErrorID(5);
    library->Update();
    EXPECT_EQ(library->GetLastFunctionID(), -1);
    EXPECT_EQ(library->GetErrorID(), 0);
    EXPECT_FALSE(library->IsLastCallSuccessful());
    library->SetRequestState(CQVLive::RequestSent);
    library->OnRequestSuccess(ZoltPlayerUser::SetUserStateFunction, nullptr, 0);
    EXPECT_TRUE(library->IsLastCallSuccessful());
    EXPECT_EQ(library->GetRequestState(), CQVLive::RequestAnswered);
    // The keep-alive's success leaves the record of the last call alone.
    library->OnRequestFailure(ZoltPlayerUser::AwardTrophyFunction, 27);
    library->OnRequestSuccess(ZoltPlayerLogin::KeepAliveFunction, nullptr, 0);
    EXPECT_EQ(library->GetLastFunctionID(), ZoltPlayerUser::AwardTrophyFunction);
    EXPECT_EQ(library->GetErrorID(), 27);
    EXPECT_EQ(library->GetRequestState(), CQVLive::RequestIdle);
    EXPECT_TRUE(library->IsLastCallFinished());
    CQVLive::DestroyInstance();
}

TEST(QVLiveErrors, TextsOfThePlatformsErrorIds) {
    const std::pair<int, const char*> cases[] = {
        {27, "No response from server."},
        {41, "Timeout."},
        {49, "Invalid username or password."},
        {16464, "Same account login."},
        {-2, "Connection failed."},
        {40, "No error string avaliable, lookup by error code: 40"},
        {-77, "No error string avaliable, lookup by error code: -77"},
    };
    for (const auto& [id, text] : cases) EXPECT_EQ(CQVLive::GetErrorText(id), text) << id;
}

TEST(QVLiveGameVersion, TheGameVerLineOfTheConfigurationFile) {
    TempDir folder;
    InFolder inFolder(folder.Path());
    EXPECT_EQ(CQVLive::LoadGameVersion(), "1.0.1");
    const std::pair<const char*, const char*> cases[] = {
        {"GameVer:1.2.3\r\n", "1.2.3"},
        {"GameVer : 9.9.9\n", "1.0.1"},
        {"  GameVer:   1.2 \nPGI: 1\n", "1.2 "},
        {"GameVer: 1.0.4\nGameVer: 1.0.5\n", "1.0.5"},
        {"GameVer: 1.0.4\n\nGameVer: 1.0.5\n", "1.0.4"},
        {"\r\nGameVer: 1.0.6", "1.0.6"},
        {"\nGameVer: 1.0.6\n", "1.0.1"},
        {"GameVer\nGameVer: a:b\n", "a:b"},
        {"", "1.0.1"},
    };
    for (const auto& [text, version] : cases) {
        folder.Write("oconf.bar", text);
        EXPECT_EQ(CQVLive::LoadGameVersion(), version) << text;
    }
}

} // namespace

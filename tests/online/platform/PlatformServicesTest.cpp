// The platform's components against the Python stand-in of the online services, a process of
// its own that decodes each request with its own SSEncDec and answers from its reply table.
#include "online/ZoltPlayerSereverConfig.h"
#include "tests/online/OnlineServicesProcess.h"
#include "tests/online/platform/PlatformRequestRows.h"
#include "tests/online/platform/PlatformTestBed.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Keeps each request text as the component hands it over, before it is encoded.
template <typename Component>
class Seam : public Component {
public:
    // The component's operations reach this override by virtual dispatch. It copies the text into
    // a string, then lets the base class do the real send, so recording leaves the exchange itself
    // unchanged.
    int SendByGet(const char* request) override {
        texts.push_back(request);
        return Component::SendByGet(request);
    }
    // Shares one list with SendByGet, so texts stay in sending order whichever method an operation
    // uses.
    int SendByPost(const char* request) override {
        texts.push_back(request);
        return Component::SendByPost(request);
    }
    std::vector<std::string> texts;
};

// Splits at line feeds. A closing line feed adds no empty last entry and empty text gives no
// entries, so "a\nb\n" yields 2 lines and the count can be compared with the number of requests.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Members are destroyed in reverse order: config goes first, while the observer it was registered
// with still exists in bed, and bed goes last.
class PlatformServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(service.Port(), 0) << "python3 and the stand-in are needed";
        ZoltPlayerSereverConfig::SetConfigurationHost(service.Host().c_str());
        bed.WriteConfigFile();
        config = std::make_unique<ZoltPlayerSereverConfig>("1.0.3", 7);
        config->RegisterObserver(&bed.observer);
        int status = 0;
        ASSERT_EQ(config->SendGetServerConfig(status), 1);
        ASSERT_TRUE(bed.RunToOutcome(*config));
    }

    // Sends every row and checks each text before encoding and as the stand-in decoded it.
    template <typename Component>
    void SendRows(Seam<Component>& component, const std::vector<RequestRow<Component>>& rows) {
        service.Control("POST", "/control/clear");
        component.RegisterObserver(&bed.observer);
        // The row texts are written for this UID.
        component.SetUID("123");
        for (const RequestRow<Component>& row : rows) {
            ASSERT_EQ(row.send(component), 1) << row.text;
            ASSERT_TRUE(bed.RunToOutcome(component)) << row.text;
            EXPECT_EQ(bed.observer.outcomes.back().kind, PlatformOutcome::Success) << row.text;
        }
        std::vector<std::string> decoded = Lines(service.Control("GET", "/control/requests"));
        // Fatal checks, since the loop indexes all three lists by the row count. A fatal failure
        // leaves only SendRows; the calling test goes on with its next component, whose log starts
        // empty again.
        ASSERT_EQ(decoded.size(), rows.size());
        ASSERT_EQ(component.texts.size(), rows.size());
        for (size_t index = 0; index < rows.size(); ++index) {
            EXPECT_EQ(component.texts[index], rows[index].text);
            EXPECT_EQ(decoded[index], rows[index].text);
        }
    }

    PlatformTestBed bed;
    OnlineServicesProcess service{{}};
    std::unique_ptr<ZoltPlayerSereverConfig> config;
};

TEST_F(PlatformServicesTest, ConfigurationComesFromTheStandInAndIsSaved) {
    ASSERT_EQ(bed.observer.outcomes.size(), 1u);
    EXPECT_EQ(bed.observer.outcomes[0].kind, PlatformOutcome::Success);
    EXPECT_EQ(bed.observer.outcomes[0].functionId,
              ZoltPlayerSereverConfig::GetServerConfigFunction);
    EXPECT_TRUE(
        std::filesystem::exists(bed.folder.Dir().File(ZoltPlayerSereverConfig::SavedFileName)));
    EXPECT_EQ(std::string(ZoltPlayerSereverConfig::GetZoltnetURL()),
              "http://" + service.Host() + "/zn/api.php");
    EXPECT_EQ(Lines(service.Control("GET", "/control/requests")),
              std::vector<std::string>{"f|1|i|7|v|1.0.3|"});
}

// One Seam for each component type, because SendRows compares the whole of texts with the rows; a
// Seam used for two tables would hold too many entries.
TEST_F(PlatformServicesTest, EveryRequestArrivesAsItsTableRow) {
    Seam<ZoltPlayerUser> user;
    Seam<ZoltPlayerMessage> messages;
    Seam<ZoltPlayerUserFriend> friends;
    Seam<ZoltPlayerLeaderboard> board;
    Seam<ZoltPlayerLogin> login;
    SendRows(user, UserRequestRows());
    SendRows(messages, MessageRequestRows());
    SendRows(friends, FriendRequestRows());
    SendRows(board, LeaderboardRequestRows());
    SendRows(login, LoginRequestRows());
}

TEST_F(PlatformServicesTest, LoginTakesItsUidFromThePostedReply) {
    // A table line is the function id, a space and the reply text, so function 15 gets everything
    // from "f|15" on. Clearing the log afterwards leaves the posted replies in place.
    service.Control("POST", "/control/replies", "15 f|15|r|s|u|321|t|7|tke|30|\n");
    service.Control("POST", "/control/clear");
    ZoltPlayerLogin login;
    login.RegisterObserver(&bed.observer);
    ASSERT_EQ(login.SendLogin("ann", "pw-secret", nullptr, 0, nullptr, "EN", true, nullptr), 1);
    ASSERT_TRUE(bed.RunToOutcome(login));
    EXPECT_EQ(bed.observer.outcomes.back().kind, PlatformOutcome::Success);
    // The test never calls SetUID, so 321 can only have come from the u field of the reply.
    EXPECT_STREQ(login.GetUID(), "321");
    EXPECT_TRUE(login.m_isLoggedIn);
    // Game 7 and version 1.0.3 are the values SetUp gave the configuration; the login call itself
    // passes neither.
    EXPECT_EQ(
        Lines(service.Control("GET", "/control/requests")),
        std::vector<std::string>{"f|15|i|7|u|ann|p|pw-secret|un|1|n|1|l|EN|qvlive|1|ver|1.0.3|"});
}

TEST_F(PlatformServicesTest, RepliesComeFromThePostedTable) {
    // Three lines for functions 69, 75 and 52: a score, a list with one message whose parts are
    // separated by ^, and an error reply with code 46.
    EXPECT_EQ(service.Control("POST", "/control/replies",
                              "69 f|69|r|s|n|bob|1500\n"
                              "75 f|75|r|s|x|1|y|41^8^Join me^ann^7^t^0|\n"
                              "52 f|52|r|e|46|\n"),
              "ok");
    ZoltPlayerUser user;
    user.RegisterObserver(&bed.observer);
    user.SetUID("123");
    ASSERT_EQ(user.sendGetUserBestScore("bob", true), 1);
    ASSERT_TRUE(bed.RunToOutcome(user));
    EXPECT_EQ(user.getUserBestScore(), 1500);
    EXPECT_STREQ(user.getOtherUserName(), "bob");
    // Sending still returns 1, as the request does go out. The refusal shows up only through the
    // observer, with the 46 of the r|e|46 reply as its code.
    ASSERT_EQ(user.sendRetrievalPassword("ann", 0, nullptr), 1);
    ASSERT_TRUE(bed.RunToOutcome(user));
    EXPECT_EQ(bed.observer.outcomes.back().kind, PlatformOutcome::Failure);
    EXPECT_EQ(bed.observer.outcomes.back().code, 46);

    ZoltPlayerMessage messages;
    messages.RegisterObserver(&bed.observer);
    messages.SetUID("123");
    ASSERT_EQ(messages.SendGetMessageHeader(8, 1, 0, 10), 1);
    ASSERT_TRUE(bed.RunToOutcome(messages));
    ASSERT_EQ(messages.getMsgListCount(), 1);
    EXPECT_EQ(messages.getMsgType(0), ZoltPlayerMessage::InvitationType);
    // The fourth ^ part of the posted message, after 41, 8 and "Join me".
    EXPECT_STREQ(messages.getMsgSender(0), "ann");
    // An id the table lacks gets a bare success.
    ASSERT_EQ(messages.SendDeleteMessage(41), 1);
    ASSERT_TRUE(bed.RunToOutcome(messages));
    EXPECT_EQ(bed.observer.outcomes.back().kind, PlatformOutcome::Success);
    EXPECT_EQ(bed.observer.outcomes.back().functionId, ZoltPlayerMessage::DeleteMessageFunction);
}

TEST_F(PlatformServicesTest, ABodilessOrSilentAnswerOnAKeptConnectionEndsTheLogin) {
    // The stand-in keeps the connection open under both faults.
    ZoltPlayerLogin login;
    login.RegisterObserver(&bed.observer);
    auto sendLogin = [&] {
        return login.SendLogin("ann", "pw-secret", nullptr, 0, nullptr, "EN", true, nullptr);
    };
    // A 204 has no body: the exchange ends with its header, and no reply is a network error.
    ASSERT_EQ(service.Control("POST", "/control/fault", "no-content"), "ok");
    // One login object serves all three attempts, so the test also shows that the component can
    // send again after a network error and after a time-out.
    ASSERT_EQ(sendLogin(), 1);
    ASSERT_TRUE(bed.RunToOutcome(login, 2000));
    EXPECT_EQ(bed.observer.outcomes.back().kind, PlatformOutcome::NetworkError);

    // Silence ends by the component's time-out on the test clock.
    ASSERT_EQ(service.Control("POST", "/control/fault", "silent"), "ok");
    const size_t before = bed.observer.outcomes.size();
    ASSERT_EQ(sendLogin(), 1);
    // Passes alone must not end the request: 200 updates with the test clock standing still add no
    // outcome.
    for (int pass = 0; pass < 200; ++pass) login.Update();
    EXPECT_EQ(bed.observer.outcomes.size(), before);
    // One millisecond beyond the limit, so the next single Update has to report the time-out, and
    // exactly once.
    bed.clock.AdvanceMs(ZoltPlayerWebComponent::RequestTimeoutMs + 1);
    login.Update();
    ASSERT_EQ(bed.observer.outcomes.size(), before + 1);
    EXPECT_EQ(bed.observer.outcomes.back().kind, PlatformOutcome::Timeout);
    EXPECT_FALSE(login.m_isLoggedIn);

    // Both were answered to the stand-in's table; it answers again once the fault is off.
    ASSERT_EQ(service.Control("POST", "/control/fault", "none"), "ok");
    ASSERT_EQ(sendLogin(), 1);
    ASSERT_TRUE(bed.RunToOutcome(login));
    EXPECT_EQ(bed.observer.outcomes.back().kind, PlatformOutcome::Success);
    EXPECT_TRUE(login.m_isLoggedIn);
    EXPECT_EQ(Lines(service.Control("GET", "/control/requests")).size(), 4u);
}

} // namespace

/*
 * Exercises the login component: what it sends, what it stores from replies, and what it reports
 * to its observer. Most tests send through the bed, which plays the prepared reply and returns the
 * decoded request. Stored state carries over from one exchange to the next, so a UID or t value
 * from a login reply shows up in later requests, and the order of calls within a test matters.
 * Other tests cover refused arguments, the keep-alive timer and the secrets that must stay out of
 * the log.
 */
#include "online/platform/ZoltPlayerLogin.h"
#include "platform/AndroidLog.h"
#include "tests/online/platform/PlatformRequestRows.h"
#include "tests/online/platform/PlatformTestBed.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using Login = ZoltPlayerLogin;

// The rows run in this order on one logged-in component, and the state they leave is checked after
// the last. The logout row does not erase the UID, as the rows after it still send u|123. The Game
// Center row sends its own u for that request only. An empty language leaves out the l field.
std::vector<RequestRow<Login>> LoginRequestRows() {
    return {
        {[](Login& l) { return l.SendLogout(); }, "f|17|i|7|u|123|", "f|17|r|s|"},
        {[](Login& l) { return l.SendKeepAlive(); }, "f|16|i|7|u|123|", "f|16|r|s|x|9|"},
        {[](Login& l) { return l.SendGetServerTimeStamp(); }, "f|127|i|7|u|123|",
         "f|127|r|s|x|-5|"},
        {[](Login& l) { return l.SendGetLobbyServer(); }, "f|107|i|7|u|123|", "f|107|r|s|"},
        {[](Login& l) { return l.SendGetLobbyServerWithGameCenter("gc", "h", "2"); },
         "f|107|i|7|u|gc|ver|2|hu|h|", "f|107|r|s|"},
        {[](Login& l) { return l.SendGameInvitationGetLobbyServer("c9"); },
         "f|108|i|7|u|123|cn|c9|", "f|108|r|s|"},
        {[](Login& l) { return l.SendGetProductInfo("EN"); }, "f|95|i|7|u|123|l|EN|", "f|95|r|s|"},
        {[](Login& l) { return l.SendGetProductInfo(""); }, "f|95|i|7|u|123|", "f|95|r|s|"},
        {[](Login& l) { return l.SendGetAPNSInfo(2); }, "f|83|i|7|u|123|t|2|", "f|83|r|s|"},
        {[](Login& l) {
             // The null argument adds no key to the request, and ver is added by the component,
             // since no version is passed here.
             return l.sendRegister("ann", "pw", "a@b", "US", true, "dev", false, nullptr, true);
         },
         "f|11|i|7|u|ann|p|pw|e|a@b|c|US|ef|1|o|0|udid|dev|ver|1.0.3|qvlive|1|", "f|11|r|s|"},
    };
}

namespace {

class ZoltPlayerLoginTest : public ::testing::Test {
protected:
    // The log capture is emptied last, so later searches of the log see only what the test itself
    // caused.
    void SetUp() override {
        bed.ConfigureService();
        login = std::make_unique<Login>();
        login->RegisterObserver(&bed.observer);
        AndroidLogClearCapture();
    }

    // Sends through the operation, answers with the reply; the decoded request text.
    std::string Exchange(const std::function<int(Login&)>& send, const std::string& reply) {
        return bed.Exchange(*login, send, reply);
    }

    // Gives the component UID 123 and t 7, which tests of later requests build on.
    void LogIn() {
        Exchange(
            [](Login& l) {
                return l.SendLogin("ann", "pw-secret", nullptr, 0, nullptr, "EN", true, nullptr);
            },
            "f|15|r|s|u|123|t|7|tke|30|tk|token-secret|sid|sid-secret|un|ann|n|42|");
    }

    PlatformTestBed bed;
    std::unique_ptr<Login> login;
};

TEST_F(ZoltPlayerLoginTest, LoginSendsItsKeysInOrderAndStoresTheReply) {
    std::string request = Exchange(
        [](Login& l) {
            return l.SendLogin("ann", "pw-secret", nullptr, 0, nullptr, "EN", true, nullptr);
        },
        "f|15|r|s|u|123|t|7|tke|30|tk|token-secret|sid|sid-secret|un|ann|n|42|gct|g|u|999|");
    // Null arguments leave their keys out, and there is no t yet because no reply has supplied
    // one.
    EXPECT_EQ(request, "f|15|i|7|u|ann|p|pw-secret|un|1|n|1|l|EN|qvlive|1|ver|1.0.3|");
    // The reply holds u twice, 123 and later 999; the first one counts.
    EXPECT_STREQ(login->GetUID(), "123");
    EXPECT_EQ(login->m_t, 7);
    // The reply's 30 is stored multiplied by 60, as 1800.
    EXPECT_EQ(login->m_tokenExpiry, 1800u);
    EXPECT_TRUE(login->m_isLoggedIn);
    EXPECT_EQ(login->m_token, "token-secret");
    EXPECT_EQ(login->m_sid, "sid-secret");
    EXPECT_EQ(login->m_userName, "ann");
    EXPECT_EQ(login->m_userNumber, "42");
    EXPECT_EQ(login->m_gct, "g");
    EXPECT_EQ(login->m_language, "EN");
    EXPECT_EQ(bed.observer.outcomes.back().kind, PlatformOutcome::Success);

    request = Exchange(
        [](Login& l) {
            return l.SendLogin("ann", "pw-secret", "dev", 2, "dd", nullptr, false, "s1");
        },
        "f|15|r|s|u|123|t|8|");
    // The t|7 was not passed in: it is the value stored from the first reply. The sid is the
    // argument s1, not the one received earlier.
    EXPECT_EQ(request,
              "f|15|i|7|u|ann|p|pw-secret|o|2|d|dd|un|1|n|1|t|7|udid|dev|qvlive|0|ver|1.0.3|sid|"
              "s1|");
    // Checked after both logins, so it covers the password in the request as well as the token and
    // sid in the reply.
    for (const char* secret : {"pw-secret", "token-secret", "sid-secret"})
        EXPECT_FALSE(AndroidLogContains("KESTRIN", secret)) << secret;
}

TEST_F(ZoltPlayerLoginTest, LoginRepliesWithoutUidOrTFailWith40) {
    // The replies lack u, lack t, or have t with an empty value. An empty t counts as missing.
    for (const char* reply : {"f|15|r|s|un|bob|", "f|15|r|s|u|123|tke|30|", "f|15|r|s|u|123|t||"}) {
        // Clearing first makes outcome 0 belong to this reply, and the size check then proves
        // there was exactly one.
        bed.observer.outcomes.clear();
        Exchange(
            [](Login& l) {
                return l.SendLogin("ann", "pw", nullptr, 0, nullptr, nullptr, true, nullptr);
            },
            reply);
        ASSERT_EQ(bed.observer.outcomes.size(), 1u) << reply;
        EXPECT_EQ(bed.observer.outcomes[0].kind, PlatformOutcome::Failure) << reply;
        EXPECT_EQ(bed.observer.outcomes[0].code, Login::MissingReplyFields) << reply;
        // The service answered with success, yet the component must not count as logged in without
        // both fields.
        EXPECT_FALSE(login->m_isLoggedIn) << reply;
    }
}

TEST_F(ZoltPlayerLoginTest, OperationsSendTheirRequestTexts) {
    LogIn();
    for (const RequestRow<Login>& row : LoginRequestRows())
        EXPECT_EQ(Exchange(row.send, row.reply), row.text) << row.text;
    // The keep-alive row's x value, 9, replaced the 7 from the login.
    EXPECT_EQ(login->m_t, 9);
    EXPECT_EQ(login->m_serverTimeStamp, -5);
    // The logout row cleared this, and none of the rows after it sets it again.
    EXPECT_FALSE(login->m_isLoggedIn);
}

// A refused call returns 0 and has already told the observer by then, so no update is needed
// before the outcome is checked. Each row names the function id and code expected in that single
// failure.
TEST_F(ZoltPlayerLoginTest, RefusalsSendNothing) {
    struct Row {
        const char* name;
        std::function<int(Login&)> send;
        int functionId;
        int code;
    };
    const std::vector<Row> rows = {
        {"no user",
         [](Login& l) {
             return l.SendLogin("", "pw", nullptr, 0, nullptr, nullptr, true, nullptr);
         },
         15, Login::MissingUserName},
        {"no password",
         [](Login& l) {
             return l.SendLogin("ann", nullptr, nullptr, 0, nullptr, nullptr, true, nullptr);
         },
         15, Login::MissingPassword},
        {"delimiter in a value",
         [](Login& l) {
             // The bar separates fields, so u|a|nn|p|pw would make nn a key and shift the pairs
             // after it. The whole request is refused instead.
             return l.SendLogin("a|nn", "pw", nullptr, 0, nullptr, nullptr, true, nullptr);
         },
         15, ZoltPlayerWebComponent::RefusedRequest},
        {"register without e-mail",
         [](Login& l) {
             return l.sendRegister("ann", "pw", nullptr, "US", true, nullptr, false, nullptr, true);
         },
         11, ZoltPlayerWebComponent::RefusedRequest},
        {"delimiter in the lobby code",
         [](Login& l) { return l.SendGameInvitationGetLobbyServer("x|y"); }, 108,
         ZoltPlayerWebComponent::RefusedRequest},
    };
    for (const Row& row : rows) {
        bed.observer.outcomes.clear();
        EXPECT_EQ(row.send(*login), 0) << row.name;
        ASSERT_EQ(bed.observer.outcomes.size(), 1u) << row.name;
        EXPECT_EQ(bed.observer.outcomes[0].functionId, row.functionId) << row.name;
        EXPECT_EQ(bed.observer.outcomes[0].code, row.code) << row.name;
        EXPECT_FALSE(login->IsPending()) << row.name;
    }
    // Counted once after the loop, so a connection opened by one of the rows would show here.
    EXPECT_EQ(bed.server.Connections(), 0);
}

TEST_F(ZoltPlayerLoginTest, KeepAliveFallsDueAfterTheIntervalWhileNothingWaits) {
    LogIn();
    Exchange([](Login& l) { return l.SendKeepAlive(); }, "f|16|r|s|x|9|");
    // The limit is exclusive: at exactly the interval nothing is due, one millisecond later it is.
    bed.clock.AdvanceMs(Login::KeepAliveIntervalMs);
    EXPECT_FALSE(login->ShouldSendKeepAlive());
    bed.clock.AdvanceMs(1);
    EXPECT_TRUE(login->ShouldSendKeepAlive());

    // Due, but a request waits: the keep-alive follows its outcome at the next update.
    bed.server.Queue(PlatformTestBed::Answer("f|83|r|s|"));
    login->SendGetAPNSInfo(1);
    EXPECT_FALSE(login->ShouldSendKeepAlive());
    ASSERT_TRUE(bed.RunToOutcome(*login));
    EXPECT_EQ(bed.observer.outcomes.back().functionId, Login::ApnsInfoFunction);
    // No send call follows. The component itself starts the keep-alive while it is being updated,
    // and this queued answer serves it.
    bed.server.Queue(PlatformTestBed::Answer("f|16|r|s|x|11|"));
    size_t before = bed.observer.outcomes.size();
    ASSERT_TRUE(bed.RunToOutcome(*login));
    // Exactly one more outcome shows that the keep-alive went out once; its reply also restarts
    // the interval.
    EXPECT_EQ(bed.observer.outcomes.size(), before + 1);
    EXPECT_EQ(bed.observer.outcomes.back().functionId, Login::KeepAliveFunction);
    EXPECT_EQ(login->m_t, 11);
    EXPECT_FALSE(login->ShouldSendKeepAlive());
}

TEST_F(ZoltPlayerLoginTest, ProductListsAndPushSettings) {
    // Before a list has arrived, numbers read as NoProductValue and names as null.
    EXPECT_EQ(login->getProductID(0), Login::NoProductValue);
    EXPECT_EQ(login->getProductName(0), nullptr);
    Exchange([](Login& l) { return l.SendGetProductInfo("EN"); }, "f|95|r|s|5^10^A|6^11^B|");
    // Bars separate the products and ^ their PGI, id and name. The bar at the end opens a third,
    // empty product, which reads as PGI 0 and an empty name, so valid indexes run from 0 to 2.
    ASSERT_EQ(login->getProductListCount(), 3);
    EXPECT_EQ(login->getProductPGI(0), 5);
    EXPECT_EQ(login->getProductID(1), 11);
    EXPECT_STREQ(login->getProductName(1), "B");
    EXPECT_EQ(login->getProductPGI(2), 0);
    EXPECT_STREQ(login->getProductName(2), "");
    EXPECT_EQ(login->getProductID(-1), Login::NoProductValue);
    EXPECT_EQ(login->getProductID(3), Login::NoProductValue);
    // A reply without products keeps the earlier list rather than emptying it.
    Exchange([](Login& l) { return l.SendGetProductInfo("EN"); }, "f|95|r|s|");
    EXPECT_EQ(login->getProductListCount(), 3);

    const std::string longPath(300, 'p');
    Exchange([](Login& l) { return l.SendGetAPNSInfo(1); },
             "f|83|r|s|10.0.0.1|2195|10.0.0.2|2196|pub.pem|" + longPath + "|apns-secret|");
    EXPECT_STREQ(login->getAPNSIP(), "10.0.0.1");
    EXPECT_EQ(login->getAPNSPort(), 2195u);
    EXPECT_STREQ(login->getAPNSFeedBackIP(), "10.0.0.2");
    EXPECT_EQ(login->getAPNSFeedBackPort(), 2196u);
    EXPECT_STREQ(login->getAPNSPublicPemPath(), "pub.pem");
    // Of the 300 characters sent, 255 are kept.
    EXPECT_EQ(std::string(login->getAPNSPrivateKeyPemPath()).size(), 255u);
    EXPECT_STREQ(login->getAPNSPrivateKeyPassword(), "apns-secret");
    EXPECT_FALSE(AndroidLogContains("KESTRIN", "apns-secret"));
}

TEST_F(ZoltPlayerLoginTest, FailuresKeepTheirExtraTexts) {
    Exchange(
        [](Login& l) {
            return l.sendRegister("ann", "pw", "a@b", "US", false, nullptr, false, nullptr, true);
        },
        "f|11|r|e|48|u|0123456789abcdefXYZ|");
    // The 19 characters of the reply's u are cut to the first 15.
    EXPECT_EQ(login->m_registerUid, "0123456789abcde");
    EXPECT_EQ(bed.observer.outcomes.back().code, Login::RegisterUidTaken);
    Exchange(
        [](Login& l) {
            return l.SendLogin("ann", "pw", nullptr, 0, nullptr, nullptr, true, nullptr);
        },
        "f|15|r|e|206|first|second|");
    // With code 206 the two fields after the code are kept as texts, apart from the code given to
    // the observer.
    EXPECT_EQ(login->m_loginFailureText1, "first");
    EXPECT_EQ(login->m_loginFailureText2, "second");
    EXPECT_EQ(bed.observer.outcomes.back().code, Login::LoginRefusedWithTexts);
}

} // namespace

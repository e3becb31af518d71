/*
 * Drives a web component against a loopback HTTP server and checks what its observer is told, then
 * checks the request text builder by itself. An exchange test queues a server answer, sends a
 * request and steps the component until an outcome arrives. Server, observer and clock belong to a
 * test bed that outlives each component, so loops that build several components clear or count
 * what earlier rounds left there. The parser, URL and function id tests send nothing and call the
 * component directly.
 */
#include "online/platform/ZoltPlayerWebComponent.h"
#include "online/net/ZoltPlayerHttp.h"
#include "online/platform/ZnRequestText.h"
#include "platform/AndroidLog.h"
#include "tests/online/platform/PlatformTestBed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* ScriptPath = "/zn/api.php";
constexpr const char* Version = "3";

// A component that talks to the loopback server with the base behaviour only.
class ProbeComponent : public ZoltPlayerWebComponent {
public:
    // The version goes into the member before the client is created from it, so the pointer handed
    // over belongs to the component and not to a temporary.
    explicit ProbeComponent(const std::string& url) {
        SetServiceUrl(url.c_str());
        protocolVersion = std::string(Version); // a move: GCC 12 misreads the char* assign
        CreateHttpClient(protocolVersion.c_str());
    }
    using ZoltPlayerWebComponent::SetServiceUrl;
};

class ZoltPlayerWebComponentTest : public ::testing::Test {
protected:
    std::string Url() const { return "http://" + bed.server.HostSetting() + ScriptPath; }

    // GoogleTest builds a new fixture for each TEST_F, so server, clock and recorded outcomes
    // start afresh per test, but not per round of a loop inside one.
    PlatformTestBed bed;
};

// Every round sends function 61, yet the expected ids follow the reply: "g|16|r|s|" reports 516
// and "f|15|r|e|47|" reports 15 with code 47. The third field must be "r" and the fourth "s" or
// "e"; another letter there, an unknown first field, HTML or an empty body is a network error with
// id 0.
TEST_F(ZoltPlayerWebComponentTest, RepliesReachTheirOutcome) {
    using Kind = PlatformOutcome::Kind;
    struct Case {
        const char* reply;
        Kind kind;
        int functionId;
        const char* data;
        int code;
    };
    const std::vector<Case> cases = {
        {"f|61|r|s|0|3|x|", Kind::Success, 61, "0|3|x|", 0},
        {"g|16|r|s|", Kind::Success, 516, "", 0},
        {"f|15|r|e|47|", Kind::Failure, 15, "", 47},
        {"f|15|x|s|", Kind::NetworkError, 0, "", 0},
        {"<html><body>502 Bad Gateway</body></html>", Kind::NetworkError, 0, "", 0},
        {"f|15|r|x|", Kind::NetworkError, 0, "", 0},
        {"ff|15|r|s|", Kind::NetworkError, 0, "", 0},
        {"", Kind::NetworkError, 0, "", 0},
    };
    for (const Case& c : cases) {
        ProbeComponent component(Url());
        component.RegisterObserver(&bed.observer);
        bed.observer.outcomes.clear();
        bed.server.Queue(PlatformTestBed::Answer(c.reply));
        component.SendByGet("f|61|i|7|");
        ASSERT_TRUE(bed.RunToOutcome(component)) << c.reply;
        // A fatal check, because the next line reads element 0.
        ASSERT_EQ(bed.observer.outcomes.size(), 1u) << c.reply;
        const PlatformOutcome& got = bed.observer.outcomes[0];
        EXPECT_EQ(got.kind, c.kind) << c.reply;
        EXPECT_EQ(got.functionId, c.functionId) << c.reply;
        EXPECT_EQ(got.data, c.data) << c.reply;
        EXPECT_EQ(got.code, c.code) << c.reply;
        EXPECT_FALSE(component.IsPending()) << c.reply;
    }
}

// Sends the same request once by GET and once by POST. Both must carry it encoded in "b=" with the
// version in "v=", and neither the user name nor the encoded form may show up in the log.
TEST_F(ZoltPlayerWebComponentTest, GetAndPostCarryTheEncodedRequestAndLogNoneOfIt) {
    const std::string request = "f|61|i|7|u|secret-user|";
    AndroidLogClearCapture();
    for (bool post : {false, true}) {
        ProbeComponent component(Url());
        component.RegisterObserver(&bed.observer);
        bed.server.Queue(PlatformTestBed::Answer("f|61|r|s|"));
        post ? component.SendByPost(request.c_str()) : component.SendByGet(request.c_str());
        EXPECT_EQ(component.GetPendingFunctionId(), 61);
        ASSERT_TRUE(bed.RunToOutcome(component));
    }
    std::vector<std::string> requests = bed.server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
    EXPECT_EQ(requests[0].rfind(std::string("GET ") + ScriptPath + "?b=", 0), 0u) << requests[0];
    EXPECT_NE(requests[0].find("&v=3 HTTP/1.1"), std::string::npos) << requests[0];
    EXPECT_EQ(requests[1].rfind(std::string("POST ") + ScriptPath, 0), 0u) << requests[1];
    EXPECT_NE(requests[1].find("&v=3"), std::string::npos) << requests[1];
    for (const std::string& captured : requests) {
        EXPECT_EQ(PlatformTestBed::DecodedRequest(captured), request);
        // Twelve characters of the encoded value are enough to search the log for, even if a log
        // line had cut the rest.
        std::string blob = captured.substr(captured.find("b=") + 2, 12);
        EXPECT_FALSE(AndroidLogContains("KESTRIN", blob.c_str())) << blob;
    }
    EXPECT_FALSE(AndroidLogContains("KESTRIN", "secret-user"));
}

// The limit itself still counts as in time. At exactly RequestTimeoutMs the request is pending,
// and one millisecond later it ends in a single Timeout that names the function sent, 64 for GET
// and 66 for POST, after which the pending id is NoFunction.
TEST_F(ZoltPlayerWebComponentTest, GetAndPostTimeOutOneStepAfterTheLimit) {
    for (bool post : {false, true}) {
        ProbeComponent component(Url());
        component.RegisterObserver(&bed.observer);
        // The observer is shared by both rounds, so the GET timeout must go before the POST round
        // expects an empty list.
        bed.observer.outcomes.clear();
        bed.server.Queue(LoopbackHttpServer::Silent());
        post ? component.SendByPost("f|66|i|7|") : component.SendByGet("f|64|i|7|");
        // Let the request reach the server while the clock stands still.
        for (int pass = 0; pass < 200; ++pass) component.Update();
        bed.clock.AdvanceMs(ZoltPlayerWebComponent::RequestTimeoutMs);
        component.Update();
        EXPECT_TRUE(bed.observer.outcomes.empty()) << post;
        EXPECT_TRUE(component.IsPending()) << post;
        bed.clock.AdvanceMs(1);
        component.Update();
        ASSERT_EQ(bed.observer.outcomes.size(), 1u) << post;
        EXPECT_EQ(bed.observer.outcomes[0].kind, PlatformOutcome::Timeout);
        EXPECT_EQ(bed.observer.outcomes[0].functionId, post ? 66 : 64);
        EXPECT_FALSE(component.IsPending());
        EXPECT_EQ(component.GetPendingFunctionId(), ZoltPlayerWebComponent::NoFunction);
    }
}

// The handler already holds an accepted connection when it resets it, so the fault strikes during
// the exchange and not while connecting.
TEST_F(ZoltPlayerWebComponentTest, TransportFaultIsANetworkError) {
    ProbeComponent component(Url());
    component.RegisterObserver(&bed.observer);
    bed.server.Queue([](LoopbackConnection& c, LoopbackHttpServer& s) {
        s.Capture(c);
        c.Reset();
    });
    component.SendByGet("f|61|i|7|");
    ASSERT_TRUE(bed.RunToOutcome(component));
    EXPECT_EQ(bed.observer.outcomes.at(0).kind, PlatformOutcome::NetworkError);
}

// The reply holds four tokens: "a", an empty one, 300 times "x" and "7". The long one is cut to
// the buffer size less the terminator, and its remainder is dropped, since the next token read is
// 7. Once the text is used up, strings read as empty, integers as 0, and comparisons fail.
TEST_F(ZoltPlayerWebComponentTest, TokensPastTheEndAreEmptyAndLongOnesAreCut) {
    ProbeComponent component(Url());
    const std::string reply = "a||" + std::string(300, 'x') + "|7";
    component.StartResponseParser(reply.c_str(), static_cast<int>(reply.size()));
    char token[ZoltPlayerWebComponent::TokenCapacity];
    EXPECT_STREQ(component.GetNextResponseToken(token, sizeof token), "a");
    EXPECT_STREQ(component.GetNextResponseToken(token, sizeof token), "");
    EXPECT_EQ(std::string(component.GetNextResponseToken(token, sizeof token)),
              std::string(sizeof token - 1, 'x'));
    // This comparison consumes the token, which is why the next read finds nothing.
    EXPECT_TRUE(component.IsNextResponseIntToken(7));
    EXPECT_STREQ(component.GetNextResponseToken(token, sizeof token), "");
    EXPECT_EQ(component.GetNextResponseIntToken(), 0);
    EXPECT_FALSE(component.IsNextResponseStringToken("7"));
    EXPECT_EQ(component.GetRemainingLength(), 0);
}

TEST_F(ZoltPlayerWebComponentTest, ServiceUrlSplitsAtItsThirdField) {
    struct Case {
        const char* url;
        const char* address;
        const char* path;
    };
    const std::vector<Case> cases = {
        {"http://127.0.0.1:8080/zn/api.php", "127.0.0.1:8080", "/zn/api.php"},
        {"http://host.example/a.php", "host.example", "/a.php"},
        {"http://host.example", "host.example", ""},
        {"", "", ""},
        {"nothing", "", ""},
    };
    // One component takes all the URLs in turn, so the empty and malformed ones also show that the
    // previous address and path are not kept.
    ProbeComponent component(Url());
    for (const Case& c : cases) {
        component.SetServiceUrl(c.url);
        EXPECT_STREQ(component.GetHttpServerAddress(), c.address) << c.url;
        EXPECT_EQ(component.GetScriptPath(), c.path) << c.url;
    }
}

// The kind letter picks the range: "f" keeps the number, "g" adds 500, so 16 becomes 516, and an
// unknown letter gives NoFunction.
TEST_F(ZoltPlayerWebComponentTest, FunctionIdsByKind) {
    EXPECT_EQ(ZoltPlayerWebComponent::GetFunctionID('f', 16), 16);
    EXPECT_EQ(ZoltPlayerWebComponent::GetFunctionID('g', 16), 516);
    EXPECT_EQ(ZoltPlayerWebComponent::GetFunctionID('h', 16), ZoltPlayerWebComponent::NoFunction);
}

TEST(ZnRequestTextTest, WritesPairsAndRefusesTheDelimiter) {
    ZnRequestText request(61, 7);
    request.Add("u", "123").Add("n", 2);
    EXPECT_EQ(request.Text(), "f|61|i|7|u|123|n|2|");
    EXPECT_TRUE(request.IsValid());
    // The bar separates fields, so a value containing one would shift those after it. The builder
    // marks the request invalid, which callers learn from IsValid.
    request.Add("x", "a|b");
    EXPECT_FALSE(request.IsValid());
}

// A null secret is written as an empty value, hence "np||". DropClosing takes one bar off both the
// sent and the logged text, so the two keep the same fields.
TEST(ZnRequestTextTest, SecretsStayOutOfTheLoggedTextAndTheClosingCanGo) {
    ZnRequestText request(50, 7);
    request.Add("u", "ann").AddSecret("p", "hunter2").AddSecret("np", nullptr);
    EXPECT_EQ(request.Text(), "f|50|i|7|u|ann|p|hunter2|np||");
    // The user is left out of the log like a secret.
    EXPECT_EQ(request.Logged(), "f|50|i|7|u||p||np||");
    request.DropClosing();
    EXPECT_EQ(request.Text(), "f|50|i|7|u|ann|p|hunter2|np|");
    EXPECT_EQ(request.Logged(), "f|50|i|7|u||p||np|");
    ZnRequestText spoiled(14, 7);
    EXPECT_FALSE(spoiled.AddSecret("p", "a|b").IsValid());
}

} // namespace

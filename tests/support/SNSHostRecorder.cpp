/*
 * Replaces the social code's host hooks with lambdas that log calls and return answers set by the
 * test. The call list and the answers are static, so recorders must not overlap: a second one
 * would clear the state of the first. Constructor and destructor both drop the singletons and the
 * configuration, which keeps one test's state out of the next.
 */
#include "tests/support/SNSHostRecorder.h"

#include "social/front/ClientSNSInterface.h"
#include "social/front/SNSConfig.h"
#include "social/front/SNSHostHooks.h"
#include "social/networks/CQVLive.h"

namespace {
// Static because the hook lambdas capture nothing; the constructor resets all three.
std::string dataFolder;
int loggedIn = 0;
bool online = false;

void Record(const std::string& call) {
    SNSHostRecorder::Calls().push_back(call);
}
} // namespace

SNSHostRecorder::SNSHostRecorder(const std::string& folder) {
    ClientSNSInterface::DestroyInstance();
    CQVLive::DestroyInstance();
    SNSConfig().clear();
    Calls().clear();
    dataFolder = folder;
    loggedIn = 0;
    online = false;
    SNSHostHooks hooks;
    hooks.facebookSetAppId = [](const char* id) { Record(std::string("setAppId:") + id); };
    hooks.facebookInit = [] { Record("init"); };
    hooks.facebookLogin = [] { Record("login"); };
    hooks.facebookLogout = [] { Record("logout"); };
    // Read at call time, so SetLoggedIn takes effect after installation. The int is passed on as
    // given.
    hooks.facebookIsLoggedIn = [] { return loggedIn; };
    hooks.facebookGetMyInfo = [] { Record("getMyInfo"); };
    hooks.facebookPostToWall = [](const char* a, const char* b, const char* c, const char* d,
                                  const char* e) {
        // All five strings must be non-null, since they are appended as C strings.
        Record(std::string("postToWall:") + a + "|" + b + "|" + c + "|" + d + "|" + e);
    };
    hooks.makeDataPath = [](const char* name) { return dataFolder + "/" + name; };
    hooks.isInternetAvailable = [] { return online ? 1 : 0; };
    SetSNSHostHooks(hooks);
}

SNSHostRecorder::~SNSHostRecorder() {
    ClientSNSInterface::DestroyInstance();
    CQVLive::DestroyInstance();
    SNSConfig().clear();
    SetSNSHostHooks({});
}

std::vector<std::string>& SNSHostRecorder::Calls() {
    // The destructor leaves this list alone, so calls logged during teardown stay readable until
    // the next recorder is built.
    static std::vector<std::string> calls;
    return calls;
}

void SNSHostRecorder::SetLoggedIn(int answer) {
    loggedIn = answer;
}

void SNSHostRecorder::SetOnline(bool answer) {
    online = answer;
}

std::vector<std::string> SNSHostRecorder::CallsStartingWith(const std::string& prefix) {
    std::vector<std::string> found;
    // rfind from position 0 can match only at the start of the call. An empty prefix matches every
    // call.
    for (const std::string& call : Calls())
        if (call.rfind(prefix, 0) == 0) found.push_back(call);
    return found;
}

std::string SNSFixture(const std::string& name) {
    return std::string(TARNWICK_SOURCE_DIR) + "/tests/social/front/fixtures/" + name;
}

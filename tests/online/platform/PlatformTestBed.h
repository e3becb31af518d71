#pragma once
// What the platform component tests share: a working folder of their own, the test clock, every
// name resolving to a loopback server, the process-wide configuration reset, and an observer
// that records each outcome.
#include "online/ZoltPlayerSereverConfig.h"
#include "online/platform/ZoltPlayerObserver.h"
#include "online/platform/ZoltPlayerWebComponent.h"
#include "tests/online/net/NetTestSeams.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestClock.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct PlatformOutcome {
    enum Kind { NetworkError, Timeout, Success, Failure };
    Kind kind = NetworkError;
    int functionId = 0;
    std::string data;
    int code = 0;
    bool hasData = false;
};

inline PlatformOutcome Outcome(PlatformOutcome::Kind kind, int functionId = 0) {
    PlatformOutcome outcome;
    outcome.kind = kind;
    outcome.functionId = functionId;
    return outcome;
}

class RecordingObserver : public ZoltPlayerObserver {
public:
    void OnNetworkError() override { outcomes.push_back(Outcome(PlatformOutcome::NetworkError)); }
    void OnRequestTimeout(int id) override {
        outcomes.push_back(Outcome(PlatformOutcome::Timeout, id));
    }
    void OnRequestSuccess(int id, const char* data, int length) override {
        outcomes.push_back({PlatformOutcome::Success, id,
                            data ? std::string(data, length) : std::string(), 0, data != nullptr});
    }
    void OnRequestFailure(int id, int code) override {
        outcomes.push_back({PlatformOutcome::Failure, id, std::string(), code});
    }

    std::vector<PlatformOutcome> outcomes;
};

// Changes into a fresh folder for the test's lifetime.
class WorkingFolder {
public:
    WorkingFolder();
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    const TempDir& Dir() const { return dir; }

private:
    TempDir dir;
    std::string previous;
};

class PlatformTestBed {
public:
    PlatformTestBed();
    ~PlatformTestBed();

    // Updates the component until the observer heard something; false when it never did.
    bool RunToOutcome(ZoltPlayerWebComponent& component, int passes = 20000);
    // Sends through the operation, answers with the reply and runs the component to its
    // outcome; the decoded text of the last request.
    template <typename Component>
    std::string Exchange(Component& component, const std::function<int(Component&)>& send,
                         const std::string& reply);
    // Hands the payload to the component's success handler as a reply to the function.
    static void FeedSuccess(ZoltPlayerWebComponent& component, int functionId,
                            const std::string& payload);
    // A reply of the service: 200 with the body.
    static LoopbackHttpServer::Script Answer(const std::string& body);
    // The b= parameter of the captured request, decoded.
    static std::string DecodedRequest(const std::string& captured);
    // Writes "oconf.bar" with a PGI line.
    void WriteConfigFile();
    // A downloaded configuration for game 7, version 1.0.3, whose service URL is the server's.
    void ConfigureService();

    WorkingFolder folder;
    TestClock clock;
    LoopbackNames names;
    LoopbackHttpServer server;
    RecordingObserver observer;
    std::unique_ptr<ZoltPlayerSereverConfig> config;
};

template <typename Component>
std::string PlatformTestBed::Exchange(Component& component,
                                      const std::function<int(Component&)>& send,
                                      const std::string& reply) {
    server.Queue(Answer(reply));
    if (send(component) != 1 || !RunToOutcome(component)) return "(not sent or no outcome)";
    std::vector<std::string> requests = server.Requests();
    return requests.empty() ? std::string() : DecodedRequest(requests.back());
}

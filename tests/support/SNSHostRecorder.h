#pragma once
// Stand-ins for what the social networks need of the host: the calls into the Facebook library
// are recorded ("login", "setAppId:1234", "postToWall:a|b|c|d|e"), the logged-in and online
// answers are set by the test, and the application-data folder is a folder of the test's.
#include <string>
#include <vector>

class SNSHostRecorder {
public:
    // Installs the stand-ins with every answer false and no recorded call; the data folder is
    // folder (no configuration file in it means a missing file).
    explicit SNSHostRecorder(const std::string& folder);
    ~SNSHostRecorder();
    SNSHostRecorder(const SNSHostRecorder&) = delete;
    SNSHostRecorder& operator=(const SNSHostRecorder&) = delete;

    static std::vector<std::string>& Calls();
    static void SetLoggedIn(int answer);
    static void SetOnline(bool online);
    // The recorded calls whose text starts with prefix.
    static std::vector<std::string> CallsStartingWith(const std::string& prefix);
};

// The path of a committed social-network fixture.
std::string SNSFixture(const std::string& name);

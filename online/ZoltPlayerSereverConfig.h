#pragma once
// The server configuration of the online platform: values the game server sends once after
// start-up. Until the platform client exists the configuration is put in through Configure.
#include <string>

class ZoltPlayerSereverConfig {
public:
    // True once the server configuration has been received.
    static bool m_isConfigured;

    // The configuration value "latest": the newest version of the game.
    static const std::string& GetGameLatestVersion() { return latestVersion; }
    // Takes the received configuration.
    static void Configure(std::string latest);
    // Back to the state before the configuration arrived.
    static void Reset();

private:
    static std::string latestVersion;
};

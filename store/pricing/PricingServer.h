#pragma once
// Which pricing service the downloader asks: the production one unless the settings menu's
// toggle chose the beta one. Read when each request is built.
#include <string>

bool UseBetaPricingServer();
void SetUseBetaPricingServer(bool beta);

// "host" or "host:port" that replaces the settings file's host when not empty: a host that runs
// its own stand-in of the service sets it before the game starts. Read when each request is
// built, like the beta flag.
const std::string& GetPricingHostOverride();
void SetPricingHostOverride(std::string host);

#pragma once
// Which pricing service the downloader asks: the production one unless the settings menu's
// toggle chose the beta one. Read when each request is built.
bool UseBetaPricingServer();
void SetUseBetaPricingServer(bool beta);

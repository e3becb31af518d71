#pragma once
// Where the offer-wall client and the event upload send: deployment settings, empty until the
// game's set-up (or a test) gives them. With an empty host nothing is sent.
#include <string>

// "host" or "host:port" of the platform's web server, which runs the offer-wall script.
const std::string& GetOfferWallHost();
void SetOfferWallHost(std::string host);

// "host" or "host:port" of the event-tracking service's beta server.
const std::string& GetEventsUploadHost();
void SetEventsUploadHost(std::string host);

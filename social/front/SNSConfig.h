#pragma once
// "snsconfig.xml" in the application-data folder: per platform, the social networks the game
// offers, and the Facebook application id handed to the host's library. The networks of every
// platform are kept process-wide between loads.
#include <cstdint>
#include <map>
#include <set>

class XmlDocument;

using SNSConfigTable = std::map<int32_t, std::set<int32_t>>;

// The networks marked per platform id.
SNSConfigTable& SNSConfig();

// True when the file was missing (Facebook is then offered with the built-in id) or parsed;
// false on a parse error, leaving every platform without networks.
bool LoadSNSConfig();
// Reads one platform's section into its entry of SNSConfig().
void ParseSNSConfigPlatform(const XmlDocument& document, int32_t platform);

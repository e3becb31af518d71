/*
 * Fills one process-wide table with the networks each platform offers, taken from an XML file, and
 * hands a Facebook id to the host on the way. LoadSNSConfig gets the path from the host hooks,
 * reads the file into memory, empties the three platform sets and runs ParseSNSConfigPlatform once
 * per platform. The hooks must be installed before the load: without them the path is the bare
 * file name and the id goes nowhere.
 */
#include "social/front/SNSConfig.h"

#include "engine/core/XmlDocument.h"
#include "platform/AndroidLog.h"
#include "social/front/SNSHostHooks.h"
#include "social/front/SNSSettings.h"
#include "social/front/SNSTypes.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {
const char* LogTag = "KESTRIN";
const char* ConfigFileName = "snsconfig.xml";

void Log(const char* text) {
    __android_log_write(ANDROID_LOG_DEBUG, LogTag, text);
}

// Null for an unknown platform makes ParseSNSConfigPlatform return before it touches the table.
const char* SectionName(int32_t platform) {
    switch (platform) {
    case SNS_PLATFORM_WIN32:
        return "win32";
    case SNS_PLATFORM_IPHONE:
        return "iphone";
    case SNS_PLATFORM_ANDROID:
        return "android";
    default:
        return nullptr;
    }
}

// The network an entry's name marks; CLIENT_SNS_NONE for any other name.
int32_t NetworkNamed(const char* name) {
    struct Named {
        const char* name;
        int32_t network;
    };
    static constexpr Named EntryNames[] = {{"Test", CLIENT_SNS_TEST},
                                           {"Facebook", CLIENT_SNS_FACEBOOK},
                                           {"QVLive", CLIENT_SNS_QVLIVE},
                                           {"Twitter", CLIENT_SNS_TWITTER}};
    // The match is exact and case-sensitive: "Facebook" gives 3, "facebook" gives CLIENT_SNS_NONE.
    for (const Named& named : EntryNames)
        if (std::strcmp(name, named.name) == 0) return named.network;
    return CLIENT_SNS_NONE;
}
} // namespace

SNSConfigTable& SNSConfig() {
    // Built on the first call and returned by reference, so a change by one caller is seen by the
    // rest.
    static SNSConfigTable table;
    return table;
}

// Adds to the platform's set without clearing it, so a reload has to empty the set first, as
// LoadSNSConfig does. A missing root or section leaves the table as it was. An android section
// naming Facebook, Twitter and Facebook again yields {3, 6}.
void ParseSNSConfigPlatform(const XmlDocument& document, int32_t platform) {
    const char* sectionName = SectionName(platform);
    const TiXmlElement* root = document.FirstChildElement("snsconfig");
    if (!sectionName || !root) return;
    const TiXmlElement* section = root->FirstChildElement(sectionName);
    if (!section) return;
    std::set<int32_t>& networks = SNSConfig()[platform];
    // Every element from the first "sns" on is an entry, whatever its tag.
    for (const TiXmlElement* entry = section->FirstChildElement("sns"); entry;
         entry = entry->NextSiblingElement()) {
        const char* name = entry->Attribute("name");
        if (!name) continue;
        const int32_t network = NetworkNamed(name);
        if (network != CLIENT_SNS_NONE) networks.insert(network);
        // The game extension and the Twitter keys have no effect, so they are not read.
        if (network == CLIENT_SNS_FACEBOOK && platform == SNS_PLATFORM_ANDROID) {
            if (const char* appId = entry->Attribute("appID")) SNSHostFacebookSetAppId(appId);
        }
    }
}

bool LoadSNSConfig() {
    Log("Loading SNS Config");
    const std::string path = SNSHostDataPath(ConfigFileName);
    __android_log_print(ANDROID_LOG_DEBUG, LogTag, "Opening file %s", path.c_str());
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log("Loading SNS Config: Couldn't open file");
        // Only the Android set gains an entry here; what an earlier load stored is left in place.
        SNSConfig()[SNS_PLATFORM_ANDROID].insert(CLIENT_SNS_FACEBOOK);
        Log("Set App Id");
        SNSHostFacebookSetAppId(GetBuiltInFacebookAppId().c_str());
        return true;
    }
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    XmlDocument document;
    const bool read = document.Parse(text, ConfigFileName);
    SNSConfigTable& table = SNSConfig();
    // Cleared before the parse result is checked, so a failed parse cannot leave networks of an
    // earlier load behind, and a good one does not merge with them.
    for (int32_t platform : {SNS_PLATFORM_WIN32, SNS_PLATFORM_IPHONE, SNS_PLATFORM_ANDROID})
        table[platform].clear();
    if (!read || document.Error()) {
        Log("Loading SNS Config: Error parsing document");
        return false;
    }
    Log("Loading SNS Config: Document parsed correctly");
    for (int32_t platform : {SNS_PLATFORM_WIN32, SNS_PLATFORM_IPHONE, SNS_PLATFORM_ANDROID})
        ParseSNSConfigPlatform(document, platform);
    Log("Loading SNS Config: Document parsed correctly returning");
    return true;
}
